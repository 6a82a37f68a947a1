#include "widgets/BusyGuard.h"

#include <QApplication>
#include <QWidget>

namespace kvor {

BusyGuard::BusyGuard(QWidget& window, Options options) : m_window(window), m_options(options) {
    if (m_options.RepaintFirst) {
        m_window.repaint();
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_window.setEnabled(false);
    if (m_options.FreezeUpdates) {
        m_window.setUpdatesEnabled(false);
    }
}

BusyGuard::~BusyGuard() {
    if (m_options.FreezeUpdates) {
        m_window.setUpdatesEnabled(true);
    }
    if (m_options.FlushEvents) {
        QApplication::processEvents();
    }
    m_window.setEnabled(true);
    QApplication::restoreOverrideCursor();
}

} // namespace kvor
