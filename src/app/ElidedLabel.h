#pragma once

#include <QLabel>

namespace kvor {

// A label whose text never widens its column: a text too long for the label is shown shortened
// (in the middle for a path), whole in its tooltip. text() stays the whole text.
class TElidedLabel final : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString ShownText READ ShownText)

public:
    TElidedLabel(QWidget* parent, const QString& name, Qt::TextElideMode mode);

    // The whole text, which is also the tooltip.
    void SetText(const QString& text);

    // The text as it is drawn now.
    QString ShownText() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::TextElideMode m_mode;
};

} // namespace kvor
