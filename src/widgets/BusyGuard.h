#pragma once

class QWidget;

namespace kvor {

// The hourglass over a disabled window while the guard lives: a redraw, an export, a print.
class BusyGuard {
public:
    struct Options {
        // The window repaints as it is before it turns busy.
        bool RepaintFirst = false;
        // Nothing of the window is repainted while it is busy.
        bool FreezeUpdates = false;
        // Pending events are handled before the window is enabled again, so that input that
        // came while it was busy goes to the disabled window and is dropped.
        bool FlushEvents = false;
    };

    explicit BusyGuard(QWidget& window) : BusyGuard(window, Options{}) {}
    BusyGuard(QWidget& window, Options options);
    ~BusyGuard();
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    QWidget& m_window;
    Options m_options;
};

} // namespace kvor
