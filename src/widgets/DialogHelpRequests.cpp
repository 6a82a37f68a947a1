#include "widgets/DialogHelpRequests.h"

#include "widgets/HelpContext.h"
#include "widgets/HelpSystem.h"
#include "widgets/HelpTexts.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

namespace kvor {

TDialogHelpRequests::TDialogHelpRequests(THelpSystem& help, QWidget& dialog)
    : QObject(&dialog), m_help(help), m_dialog(dialog), m_menu(new QMenu(&dialog)) {
    m_menu->setObjectName("WhatsThisMenu");
    QAction* whatsThis = m_menu->addAction(HelpTexts::WhatsThis);
    connect(whatsThis, &QAction::triggered, this, [this] {
        if (!m_target.isNull()) {
            m_help.ShowPopup(m_target, QCursor::pos());
        }
        m_target = nullptr;
    });
    // Seen before any control of the dialog, so that a control's own menu never comes first.
    qApp->installEventFilter(this);
}

TDialogHelpRequests::~TDialogHelpRequests() {
    qApp->removeEventFilter(this);
}

QWidget* TDialogHelpRequests::HelpTarget(QWidget* control) const {
    for (QWidget* w = control; w != nullptr; w = w->parentWidget()) {
        if (HelpContextOf(w) != 0) {
            return w;
        }
        if (w == &m_dialog) {
            break;
        }
    }
    return nullptr;
}

bool TDialogHelpRequests::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::ContextMenu && type != QEvent::KeyPress && type != QEvent::WhatsThis) ||
        !watched->isWidgetType()) {
        return false;
    }
    auto* control = static_cast<QWidget*>(watched);
    // A disabled dialog (redrawing, exporting, printing) takes no requests.
    if (control->window() != &m_dialog || !m_dialog.isEnabled()) {
        return false;
    }
    switch (type) {
    case QEvent::ContextMenu: {
        QWidget* target = HelpTarget(control);
        if (target == nullptr) {
            return false;
        }
        m_target = target;
        m_menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1) {
            return false;
        }
        QWidget* focused = QApplication::focusWidget();
        m_help.ShowPopup(focused != nullptr && m_dialog.isAncestorOf(focused) ? focused : control,
                         QCursor::pos());
        return true;
    }
    default:
        m_help.ShowPopup(control, QCursor::pos());
        return true;
    }
}

} // namespace kvor
