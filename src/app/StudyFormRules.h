#pragma once

#include "engine/DesignLimits.h"
#include "engine/ImportedData.h"
#include "engine/StudyDesign.h"

#include <QString>

class QWidget;

namespace kvor {

class MainContext;
class TQIVNumEdit;
class TVarianceGroup;
enum class DesignFocus;
struct StudyControls;

// What the form's rules ask of the tab they serve.
class StudyFormHooks {
public:
    virtual ~StudyFormHooks() = default;
    // Clears the results of the tab.
    virtual void ResetResults() = 0;
    // The design as the controls hold it.
    virtual StudyDesign ReadStudyDesign() const = 0;
    // Tab-specific parts of the data-source layout, and what follows it.
    virtual void OnDataSource(bool generate) = 0;
    virtual void AfterDataSource() {}
    virtual void OnImportCommitted() {}
};

// The rules of a study tab's form: which controls a data source, a regression type and a
// variance form enable, what a change of the design clears, the design read from the controls
// and checked before a run, and the controls a run shuts and reopens.
class StudyFormRules {
public:
    StudyFormRules(QWidget& sheet, const StudyControls& controls, MainContext& context,
                   kvor::ImportedData& imported, StudyFormHooks& hooks, StudyTab tab);

    // Connects the design controls to the rules.
    void Connect();

    bool Generating() const;
    bool DataReady() const;
    RegressionType Regression() const;

    // Generate or Read chosen.
    void DataSourceClick();
    // A regression type chosen.
    void RegressionClick();
    void FormClick(TVarianceGroup& group);
    void ParaChange(TVarianceGroup& group);
    // After an import dialog committed pairs (count and source already in the imported data).
    void ImportCommitted(const QString& label1, const QString& label2, bool clearResults);

    // The results cleared and the variance-function plot's state forgotten.
    void DesignChanged();
    // A numeric entry clears the results when typed in and is normalised when left.
    void WireNumEdit(TQIVNumEdit* edit, DesignField field);

    // The design the shared controls hold.
    StudyDesign ReadSharedDesign() const;
    // The control a refused design sends the user to.
    QWidget* FocusWidget(DesignFocus focus) const;
    // Runs the exit handler of the tab's numeric entry that has the focus, if one has.
    void CommitFocusedEntry();
    // Start Run up to the design check: the focused edit normalised, an importing tab without
    // pairs and a refused design turned away. True with the design to run.
    bool PrepareRun(StudyDesign& design);

    // The design controls both tabs disable before a run.
    void ShutDownDesign();
    // Re-enables the shared design controls after a run. copyWithoutPairs: the copy-settings
    // button returns on an importing tab that holds no pairs.
    void ReopenDesign(bool copyWithoutPairs);
    // Start Run back, Abort off, the lower buttons back, focus on Start Run.
    void ReopenRunRow();

private:
    QWidget& m_sheet;
    const StudyControls& m_c;
    MainContext& m_context;
    kvor::ImportedData& m_imported;
    StudyFormHooks& m_hooks;
    StudyTab m_tab;
};

} // namespace kvor
