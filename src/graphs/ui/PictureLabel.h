#pragma once

#include <QLabel>

namespace kvor {

// The picture control of a graph dialog. The picture is shown as drawn also while the dialog is
// disabled (redrawing, exporting, printing, a report open over it): its colours are the
// graph's, never the greyed look of a disabled control.
class TPictureLabel final : public QLabel {
    Q_OBJECT

public:
    TPictureLabel(QWidget* parent, const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kvor
