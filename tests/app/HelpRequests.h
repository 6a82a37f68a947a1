#pragma once

// Asking a window for help the way a user does: F1 and a right click go through the window
// system, as real key and mouse input does.

#include "widgets/HelpContext.h"
#include "widgets/HelpSystem.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace helpreq {

inline void ClosePopup(kvor::THelpSystem& help) {
    help.ClosePopup();
    // A closed popup is freed later; it must be gone before the next one is asked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The text of the help popup shown now, or empty.
inline QString ShownPopup(kvor::THelpSystem& help) {
    QApplication::processEvents();
    const QLabel* popup = help.Popup();
    return popup != nullptr && popup->isVisible() ? popup->text() : QString();
}

// F1 with the focus on the control.
inline QString F1Popup(kvor::THelpSystem& help, QWidget* control) {
    ClosePopup(help);
    QApplication::setActiveWindow(control->window());
    control->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    QTest::keyClick(control->window()->windowHandle(), Qt::Key_F1);
    return ShownPopup(help);
}

// What a right click on the control offers: the items of the menu that opened (closed again
// at once, or after choosing "What's this?" when it is offered) and the popup then shown.
struct RightClick {
    QStringList MenuItems;
    QString Popup;
};

inline RightClick RightClickOn(kvor::THelpSystem& help, QWidget* control) {
    ClosePopup(help);
    QApplication::setActiveWindow(control->window());
    QApplication::processEvents();
    RightClick seen;
    bool looked = false;
    // A menu shown by exec() would hold the test in its own loop: it is read from a timer.
    const auto look = [&] {
        if (looked) {
            return;
        }
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            return;
        }
        looked = true;
        QAction* whatsThis = nullptr;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator()) {
                seen.MenuItems << action->text();
            }
            if (action->text() == QStringLiteral("What's this?")) {
                whatsThis = action;
            }
        }
        menu->close();
        if (whatsThis != nullptr) {
            whatsThis->trigger();
        }
    };
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, look);
    timer.start();
    QWidget* window = control->window();
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, Qt::NoModifier,
                      control->mapTo(window, control->rect().center()));
    static_cast<void>(
        QTest::qWaitFor([&] { return looked; }, 300)); // no menu at all is an answer too
    seen.Popup = ShownPopup(help);
    return seen;
}

inline QString PopupOf(const kvor::THelpSystem& help, const QWidget* control) {
    while (control != nullptr && kvor::HelpContextOf(control) == 0) {
        control = control->parentWidget();
    }
    return control == nullptr ? QString() : help.PopupText(kvor::HelpContextOf(control));
}

} // namespace helpreq
