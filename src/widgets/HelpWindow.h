#pragma once

#include <QTextBrowser>

class QWindow;

namespace kvor {

// The help viewer: a top-level window of its own that works beside whatever modal dialog is
// open, as a viewer outside the program would. A modal dialog blocks every window that is not
// its own, so the viewer makes itself a transient of the newest modal window whenever one
// would block it. Escape closes it.
class THelpWindow final : public QTextBrowser {
    Q_OBJECT

public:
    THelpWindow();

    // Follows the newest modal window, if there is one.
    void KeepUsable();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace kvor
