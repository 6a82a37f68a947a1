#pragma once

#include "engine/ImportedData.h"
#include "graphs/VFCurve.h"
#include "graphs/ui/GraphDialogServices.h"
#include "graphs/ui/GraphOutputContext.h"
#include "widgets/DialogServices.h"
#include "widgets/WindowContext.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

namespace kvor {

class MessageService;
class THelpSystem;

// What the main window shares with its tabs: besides what every dialog reads of it, the
// HandlersActive switch, the abort flag, the graph output context, the import buffer and the
// notice that the variance-function plot must forget what it remembered.
class MainContext : public QObject, public WindowContext {
    Q_OBJECT

public:
    explicit MainContext(MessageService& messages)
        : WindowContext(messages),
          m_output(std::make_unique<GraphOutputContext>(messages, QString())) {}

    bool HandlersActive() const { return m_handlersActive; }
    void SetHandlersActive(bool active) { m_handlersActive = active; }

    // Returns the variance-function plot's curve set to its empty state.
    void ResetVFGraphState() {
        m_vfCurves = VFCurveSet{};
        emit VFGraphStateReset();
    }
    // What the last press of View Variance Functions examined and plotted.
    VFCurveSet& VFCurves() { return m_vfCurves; }

    // True while a run may continue; the Start Run handlers set it, Abort and closing clear it.
    // Read by the run's worker thread.
    std::atomic<bool>& AbortFlag() { return m_abortFlag; }
    bool RunUnderWay() const { return m_abortFlag.load(); }

    // The program's folder (with a trailing separator), also the first export folder.
    void SetHomeFolder(const QString& folder) {
        StoreHomeFolder(folder);
        m_output->ExportFolder = folder;
    }

    // Graph options, export folder, print state and the output services of every graph.
    GraphOutputContext& Output() const { return *m_output; }

    // The working buffer both import dialogs fill; it lives as long as the window.
    ImportedData& ImportBuffer() { return m_importBuffer; }

    // The window's help and its check of the system settings, handed on to every dialog opened
    // from the window; set by the window once its help exists.
    void SetWindowServices(THelpSystem* help, std::function<void()> checkSystemSettings) {
        m_help = help;
        m_checkSystemSettings = std::move(checkSystemSettings);
    }
    DialogServices Services() { return {*this, m_help, m_checkSystemSettings}; }
    GraphDialogServices GraphServices() const { return {*m_output, m_help, m_checkSystemSettings}; }

signals:
    void VFGraphStateReset();

private:
    bool m_handlersActive = false;
    std::atomic<bool> m_abortFlag{false};
    std::unique_ptr<GraphOutputContext> m_output;
    ImportedData m_importBuffer;
    VFCurveSet m_vfCurves;
    THelpSystem* m_help = nullptr;
    std::function<void()> m_checkSystemSettings;
};

// HandlersActive false for a programmatic change of control values, restored afterwards.
class HandlersPause {
public:
    explicit HandlersPause(MainContext& context)
        : m_context(context), m_saved(context.HandlersActive()) {
        context.SetHandlersActive(false);
    }
    ~HandlersPause() { m_context.SetHandlersActive(m_saved); }
    HandlersPause(const HandlersPause&) = delete;
    HandlersPause& operator=(const HandlersPause&) = delete;

private:
    MainContext& m_context;
    bool m_saved;
};

} // namespace kvor
