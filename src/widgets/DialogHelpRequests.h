#pragma once

#include <QObject>
#include <QPointer>

class QMenu;
class QWidget;

namespace kvor {

class THelpSystem;

// The help requests of one dialog, answered as the main window answers its own: F1 shows the
// popup of the focused control; a right click offers "What's this?" for the control under the
// mouse (or its nearest parent with a help id), also over controls that bring a menu of their
// own; the title bar's help button and a click show the popup at once. Lives as long as the
// dialog.
class TDialogHelpRequests final : public QObject {
    Q_OBJECT

public:
    TDialogHelpRequests(THelpSystem& help, QWidget& dialog);
    ~TDialogHelpRequests() override;
    TDialogHelpRequests(const TDialogHelpRequests&) = delete;
    TDialogHelpRequests& operator=(const TDialogHelpRequests&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The control or its nearest parent in the dialog with a help id; none when there is none.
    QWidget* HelpTarget(QWidget* control) const;

    THelpSystem& m_help;
    QWidget& m_dialog;
    QMenu* m_menu;
    QPointer<QWidget> m_target;
};

} // namespace kvor
