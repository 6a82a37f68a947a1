#include "app/StudyRunController.h"

#include "app/MainContext.h"
#include "app/StudyControls.h"
#include "engine/OperatingSystem.h"
#include "platform/MessageService.h"
#include "studies/FailedSet.h"
#include "studies/FailedSetExport.h"
#include "studies/RunControl.h"
#include "widgets/RunThread.h"
#include "widgets/Tell.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

namespace kvor {

TStudyRunController::TStudyRunController(const StudyControls& controls, MainContext& context,
                                         StudyRunHooks& hooks, QObject* parent)
    : QObject(parent), m_c(controls), m_context(context), m_hooks(hooks),
      m_thread(new TRunThread(this)), m_progressTimer(new QTimer(this)) {
    connect(m_thread, &TRunThread::Finished, this, [this] { Finish(true); });
    // A few dozen progress updates a second at most, however fast the sets come.
    m_progressTimer->setInterval(40);
    connect(m_progressTimer, &QTimer::timeout, this, [this] { m_hooks.ProgressTick(); });
}

void TStudyRunController::Start(const StudyDesign& design) {
    m_hooks.ShutDown();
    Begin();
    m_design = design;
    RunControl control;
    control.AbortFlag = &m_context.AbortFlag();
    control.Progress = [this](int count) { m_progress.store(count, std::memory_order_relaxed); };
    control.DecimalSeparator = m_context.SeparatorChar();
    control.Threads = AllCores();
    m_hooks.LaunchRun(design, control);
}

bool TStudyRunController::Active() const {
    return m_thread->Running();
}

void TStudyRunController::Stop() {
    if (!Active()) {
        return;
    }
    m_context.AbortFlag() = false;
    m_thread->Join();
    Finish(false);
}

void TStudyRunController::Finish(bool interactive) {
    EndProgress();
    if (m_hooks.RunCompleted()) {
        m_hooks.ShowCompletedRun();
        if (interactive && m_c.BeepCheck->isChecked()) {
            m_context.Messages().MessageBeep();
        }
        if (interactive) {
            m_hooks.ReportCompletedRun();
        }
    } else {
        if (const FailedSet* failed = m_hooks.RunFailure(); interactive && failed != nullptr) {
            OfferFailedSetExport(*failed);
        }
        m_hooks.ShowEndedRun();
    }
    m_context.AbortFlag() = false;
}

void TStudyRunController::Begin() {
    m_c.AbortButton->setEnabled(true);
    m_c.AbortButton->setFocus(Qt::OtherFocusReason);
    m_c.StartButton->setEnabled(false);
    m_context.AbortFlag() = true;
    m_progress = 0;
    m_progressTimer->start();
}

void TStudyRunController::EndProgress() {
    m_progressTimer->stop();
    m_hooks.ProgressTick();
}

void TStudyRunController::OfferFailedSetExport(const FailedSet& failed) {
    MessageService& messages = m_context.Messages();
    messages.MessageBeep();
    const MessageAnswer answer = messages.ShowMessage(
        MessageKind::Information, QString::fromStdString(failed.Message), MessageButtons::YesNo);
    if (answer != MessageAnswer::Yes) {
        return;
    }
    const std::filesystem::path file =
        PathFromUtf8(m_context.HomeFolder().toStdString()) / FailedSetFileName;
    const char separator = m_context.SeparatorChar();
    if (!ExportFailedSet(file, failed, separator).Ok) {
        Tell(
            messages, MessageKind::Error,
            QString::fromStdString(FailedSetExportErrorText(m_context.HomeFolder().toStdString())));
    }
}

} // namespace kvor
