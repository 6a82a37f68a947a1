#pragma once

#include <functional>
#include <utility>

namespace kvor {

class GraphOutputContext;
class THelpSystem;

// What a graph dialog is handed by the window that opens it: the output context (graph options,
// export folder, print state, messages, clipboard, printer and file dialogs), the window's help
// (none when only an output context is handed, as tests do) and its check of the system
// settings.
struct GraphDialogServices {
    GraphDialogServices(GraphOutputContext& output) : Output(output) {}
    GraphDialogServices(GraphOutputContext& output, THelpSystem* help,
                        std::function<void()> checkSystemSettings)
        : Output(output), Help(help), CheckSystemSettings(std::move(checkSystemSettings)) {}

    GraphOutputContext& Output;
    THelpSystem* Help = nullptr;
    std::function<void()> CheckSystemSettings;
};

} // namespace kvor
