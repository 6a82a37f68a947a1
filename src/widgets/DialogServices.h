#pragma once

#include <functional>
#include <utility>

namespace kvor {

class WindowContext;
class THelpSystem;

// What a dialog is handed by the window that opens it: the window's context (messages, decimal
// separator, home folder), its help system (none in tests) and the check of the system settings
// a dialog makes when it becomes active. The window outlives every dialog it opens.
struct DialogServices {
    // A window context alone is a valid hand-over: no help, no settings check.
    DialogServices(WindowContext& context, THelpSystem* help = nullptr,
                   std::function<void()> checkSystemSettings = {})
        : Context(context), Help(help), CheckSystemSettings(std::move(checkSystemSettings)) {}

    WindowContext& Context;
    THelpSystem* Help = nullptr;
    std::function<void()> CheckSystemSettings;
};

} // namespace kvor
