#include "widgets/HelpWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

namespace kvor {

THelpWindow::THelpWindow() {
    setObjectName("KVORHelpWindow");
    setAttribute(Qt::WA_DeleteOnClose);
    setOpenLinks(false);
    resize(640, 560);
    // The native window exists from now on, so its blocking is seen from the first show.
    winId();
    windowHandle()->installEventFilter(this);
}

void THelpWindow::KeepUsable() {
    QWindow* own = windowHandle();
    QWindow* modal = QGuiApplication::modalWindow();
    if (own != nullptr && modal != nullptr && modal != own && own->transientParent() != modal) {
        own->setTransientParent(modal);
    }
}

bool THelpWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowBlocked && watched == windowHandle()) {
        KeepUsable();
    }
    return QTextBrowser::eventFilter(watched, event);
}

void THelpWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QTextBrowser::keyPressEvent(event);
}

} // namespace kvor
