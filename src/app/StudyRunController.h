#pragma once

#include "engine/StudyDesign.h"

#include <QObject>

#include <atomic>

class QTimer;

namespace kvor {

class MainContext;
class TRunThread;
struct FailedSet;
struct RunControl;
struct StudyControls;

// What each tab does in the run life cycle.
class StudyRunHooks {
public:
    virtual ~StudyRunHooks() = default;
    // Disables the design controls before a run (AShutDown, PShutDown).
    virtual void ShutDown() = 0;
    // Starts the tab's study on the worker with the shared hooks in `control`.
    virtual void LaunchRun(const StudyDesign& design, const RunControl& control) = 0;
    virtual bool RunCompleted() const = 0;
    // The failed set of a run that stopped on one; null otherwise.
    virtual const FailedSet* RunFailure() const = 0;
    // Shows the results of a completed run and reopens the tab.
    virtual void ShowCompletedRun() = 0;
    // After the completion beep, what only an interactive run tells the user.
    virtual void ReportCompletedRun() {}
    // Reopens the tab after an aborted or failed run.
    virtual void ShowEndedRun() = 0;
    // Called by the progress timer on the window thread.
    virtual void ProgressTick() = 0;
};

// A study tab's run: the worker, the progress timer and count, the end of the run on the window
// thread with the completion beep, and the offer to export a failed set.
class TStudyRunController final : public QObject {
    Q_OBJECT

public:
    TStudyRunController(const StudyControls& controls, MainContext& context, StudyRunHooks& hooks,
                        QObject* parent);

    // The tab shut down and its study started on the worker.
    void Start(const StudyDesign& design);
    // A run of the tab is under way (its worker has not been joined yet).
    bool Active() const;
    // Stops a run under way and waits for its worker, without messages (the window closes).
    void Stop();
    // The progress display stopped, with the last count shown.
    void EndProgress();

    TRunThread& Thread() const { return *m_thread; }
    // The design of the latest run.
    const StudyDesign& Design() const { return m_design; }
    // Data sets done so far by the run under way.
    int Progress() const { return m_progress.load(std::memory_order_relaxed); }

private:
    // Abort on, Start Run off, AbortFlag set, the progress display started.
    void Begin();
    // On the window thread once the worker has returned; interactive false when the window
    // closes and nothing may be asked.
    void Finish(bool interactive);
    // Asks whether to export the failed set and writes it on Yes.
    void OfferFailedSetExport(const FailedSet& failed);

    const StudyControls& m_c;
    MainContext& m_context;
    StudyRunHooks& m_hooks;
    TRunThread* m_thread;
    QTimer* m_progressTimer;
    std::atomic<int> m_progress{0};
    StudyDesign m_design;
};

} // namespace kvor
