#include "app/StudyFormRules.h"

#include "app/ElidedLabel.h"
#include "app/MainContext.h"
#include "app/MainTexts.h"
#include "app/NumEditRules.h"
#include "app/StudyControls.h"
#include "app/VarianceGroup.h"
#include "platform/MessageService.h"
#include "studies/DesignCheck.h"
#include "widgets/ControlFactory.h"
#include "widgets/QIVNumEdit.h"
#include "widgets/QIVSpinEdit.h"
#include "widgets/Tell.h"
#include "widgets/WidgetHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace kvor {

StudyFormRules::StudyFormRules(QWidget& sheet, const StudyControls& controls, MainContext& context,
                               kvor::ImportedData& imported, StudyFormHooks& hooks, StudyTab tab)
    : m_sheet(sheet), m_c(controls), m_context(context), m_imported(imported), m_hooks(hooks),
      m_tab(tab) {}

void StudyFormRules::Connect() {
    WireNumEdit(m_c.MinEdit, DesignField::XMin);
    WireNumEdit(m_c.MaxEdit, DesignField::XMax);
    WireNumEdit(m_c.YGroup->Constant(), DesignField::ConstantVariance);
    WireNumEdit(m_c.TargetSlope, DesignField::TrueSlope);
    WireNumEdit(m_c.TargetIntercept, DesignField::TrueIntercept);
    for (TVarianceGroup* group : {m_c.YGroup, m_c.XGroup}) {
        for (TQIVNumEdit* edit : group->NumEdits()) {
            WireNumEdit(edit, group->FieldOf(edit));
        }
        QObject::connect(group, &TVarianceGroup::FormClicked, &m_sheet,
                         [this, group] { FormClick(*group); });
        QObject::connect(group, &TVarianceGroup::ParaChanged, &m_sheet,
                         [this, group] { ParaChange(*group); });
    }
    ControlFactory::Exclusive(&m_sheet, {m_c.GenerateRadio, m_c.ReadRadio});
    ControlFactory::Exclusive(&m_sheet, {m_c.UniformRadio, m_c.CentralRadio, m_c.SkewedRadio});
    ControlFactory::Exclusive(&m_sheet, {m_c.OLSRadio, m_c.WLSRadio, m_c.DemingRadio});
    for (QRadioButton* source : {m_c.GenerateRadio, m_c.ReadRadio}) {
        QObject::connect(source, &QRadioButton::toggled, &m_sheet, [this](bool checked) {
            if (checked) {
                DataSourceClick();
            }
        });
    }
    for (QRadioButton* regression : {m_c.OLSRadio, m_c.WLSRadio, m_c.DemingRadio}) {
        QObject::connect(regression, &QRadioButton::toggled, &m_sheet, [this](bool checked) {
            if (checked) {
                RegressionClick();
            }
        });
    }
    for (QRadioButton* distribution : {m_c.UniformRadio, m_c.CentralRadio, m_c.SkewedRadio}) {
        QObject::connect(distribution, &QRadioButton::toggled, &m_sheet, [this](bool checked) {
            if (checked && m_context.HandlersActive()) {
                m_hooks.ResetResults();
            }
        });
    }
}

bool StudyFormRules::Generating() const {
    return m_c.GenerateRadio->isChecked();
}

bool StudyFormRules::DataReady() const {
    return Generating() || m_imported.Count > 0;
}

RegressionType StudyFormRules::Regression() const {
    if (m_c.WLSRadio->isChecked()) {
        return RegressionType::WLS;
    }
    return m_c.DemingRadio->isChecked() ? RegressionType::Deming : RegressionType::OLS;
}

QWidget* StudyFormRules::FocusWidget(DesignFocus focus) const {
    switch (focus) {
    case DesignFocus::Minimum:
        return m_c.MinEdit;
    case DesignFocus::Maximum:
        return m_c.MaxEdit;
    case DesignFocus::Variance:
        return m_c.YGroup->Constant();
    case DesignFocus::YB1:
        return m_c.YGroup->B1();
    case DesignFocus::XB1:
        return m_c.XGroup->B1();
    case DesignFocus::None:
        break;
    }
    return nullptr;
}

void StudyFormRules::CommitFocusedEntry() {
    QWidget* focused = QApplication::focusWidget();
    if (focused != nullptr && m_sheet.isAncestorOf(focused)) {
        if (auto* edit = qobject_cast<TQIVNumEdit*>(focused)) {
            edit->DoExit();
        } else if (auto* spin = qobject_cast<TQIVSpinEdit*>(focused)) {
            spin->DoExit();
        }
    }
}

bool StudyFormRules::PrepareRun(StudyDesign& design) {
    CommitFocusedEntry();
    MessageService& messages = m_context.Messages();
    if (!Generating() && m_imported.Count == 0) {
        m_c.ImportButton->setFocus(Qt::OtherFocusReason);
        Tell(messages, MessageKind::Error, MainTexts::NoPairsImported);
        return false;
    }
    m_c.StartButton->setFocus(Qt::OtherFocusReason);
    m_sheet.window()->setEnabled(false);
    design = m_hooks.ReadStudyDesign();
    const char separator = m_context.SeparatorChar();
    const DesignCheckResult check = CheckDesign(design, m_tab, ExtremesOf(m_imported), separator);
    m_sheet.window()->setEnabled(true);
    if (check.Passed) {
        return true;
    }
    if (QWidget* control = FocusWidget(check.Focus)) {
        control->setFocus(Qt::OtherFocusReason);
    }
    Tell(messages, MessageKind::Information, QString::fromStdString(check.Message));
    return false;
}

void StudyFormRules::ShutDownDesign() {
    QList<QWidget*> controls{m_c.DataGroup,
                             m_c.GenerateRadio,
                             m_c.ReadRadio,
                             m_c.RangeGroup,
                             m_c.MinLabel,
                             m_c.MaxLabel,
                             m_c.MinEdit,
                             m_c.MaxEdit,
                             m_c.DistributionGroup,
                             m_c.UniformRadio,
                             m_c.CentralRadio,
                             m_c.SkewedRadio,
                             m_c.ImportButton,
                             m_c.PasteButton,
                             m_c.ViewImportButton,
                             m_c.FileLabel1,
                             m_c.FileLabel2,
                             m_c.TargetSlopeLabel,
                             m_c.TargetSlope,
                             m_c.TargetInterceptLabel,
                             m_c.TargetIntercept,
                             m_c.RegressionGroup,
                             m_c.OLSRadio,
                             m_c.WLSRadio,
                             m_c.DemingRadio,
                             m_c.YGroup->FunctionLabel(),
                             m_c.YGroup->ConstantLabel(),
                             m_c.YGroup->Constant(),
                             m_c.AssignButton,
                             m_c.VFButton,
                             m_c.SeedCheck,
                             m_c.CopyButton,
                             m_c.PrintSetupButton,
                             m_c.PrintButton,
                             m_c.HelpButton};
    for (QWidget* w : controls) {
        w->setEnabled(false);
    }
    m_c.YGroup->DisableAll();
    m_c.XGroup->DisableAll();
}

void StudyFormRules::ReopenDesign(bool copyWithoutPairs) {
    SetEnabled({m_c.DataGroup, m_c.RegressionGroup, m_c.GenerateRadio, m_c.ReadRadio}, true);
    const bool pairs = m_imported.Count > 0;
    if (Generating()) {
        SetEnabled({m_c.RangeGroup, m_c.MinLabel, m_c.MaxLabel, m_c.MinEdit, m_c.MaxEdit,
                    m_c.DistributionGroup, m_c.UniformRadio, m_c.CentralRadio, m_c.SkewedRadio,
                    m_c.YGroup->FunctionLabel(), m_c.YGroup->ConstantLabel(),
                    m_c.YGroup->Constant(), m_c.AssignButton, m_c.VFButton},
                   true);
    } else {
        m_c.ImportButton->setEnabled(true);
        m_c.PasteButton->setEnabled(ClipboardOffersText());
        m_c.ViewImportButton->setEnabled(pairs);
        m_c.AssignButton->setEnabled(pairs || copyWithoutPairs);
        SetEnabled({m_c.FileLabel1, m_c.FileLabel2}, true);
        m_c.VFButton->setEnabled(!m_c.OLSRadio->isChecked());
    }
    SetEnabled({m_c.TargetSlopeLabel, m_c.TargetSlope, m_c.TargetInterceptLabel,
                m_c.TargetIntercept, m_c.OLSRadio, m_c.WLSRadio, m_c.DemingRadio},
               true);
    m_c.YGroup->EnableFunction(true);
    if (m_c.DemingRadio->isChecked()) {
        m_c.XGroup->EnableFunction(true);
    }
}

void StudyFormRules::ReopenRunRow() {
    m_c.StartButton->setEnabled(true);
    m_c.AbortButton->setEnabled(false);
    SetEnabled({m_c.CopyButton, m_c.PrintSetupButton, m_c.PrintButton, m_c.HelpButton}, true);
    m_c.StartButton->setFocus(Qt::OtherFocusReason);
}

void StudyFormRules::DesignChanged() {
    m_hooks.ResetResults();
    m_context.ResetVFGraphState();
}

void StudyFormRules::WireNumEdit(TQIVNumEdit* edit, DesignField field) {
    QObject::connect(edit, &QLineEdit::textChanged, &m_sheet, [this, edit, field] {
        if (!m_context.HandlersActive()) {
            return;
        }
        DesignChanged();
        AdjustMinValue(*edit, field);
    });
    QObject::connect(edit, &TQIVNumEdit::Exit, &m_sheet, [this, edit, field] {
        const double value = NormalisedExitValue(*edit, field);
        {
            const HandlersPause pause(m_context);
            edit->SetValue(value);
        }
        AdjustMinValue(*edit, field);
    });
}

void StudyFormRules::DataSourceClick() {
    const UpdatesSuspended suspended(m_sheet);
    const bool generate = Generating();
    const bool pairs = m_imported.Count > 0;
    const bool ready = generate || pairs;
    const bool deming = m_c.DemingRadio->isChecked();
    SetEnabled({m_c.RangeGroup, m_c.MinLabel, m_c.MaxLabel, m_c.MinEdit, m_c.MaxEdit,
                m_c.DistributionGroup, m_c.UniformRadio, m_c.CentralRadio, m_c.SkewedRadio},
               generate);
    m_c.ImportButton->setEnabled(!generate);
    m_c.PasteButton->setEnabled(!generate && ClipboardOffersText());
    m_c.ViewImportButton->setEnabled(!generate && pairs);
    SetEnabled({m_c.FileLabel1, m_c.FileLabel2}, !generate);
    SetEnabled({m_c.YGroup->FunctionLabel(), m_c.YGroup->ConstantLabel(), m_c.YGroup->Constant()},
               generate);
    m_c.YGroup->EnableFunction(ready);
    m_c.XGroup->EnableFunction(deming && ready);
    m_c.AssignButton->setEnabled(ready);
    m_c.VFButton->setEnabled(generate || (pairs && !m_c.OLSRadio->isChecked()));
    m_hooks.OnDataSource(generate);
    m_hooks.ResetResults();
    m_hooks.AfterDataSource();
    m_context.ResetVFGraphState();
    if (generate) {
        m_c.MinEdit->setFocus(Qt::OtherFocusReason);
    } else {
        m_c.ImportButton->setFocus(Qt::OtherFocusReason);
    }
}

void StudyFormRules::RegressionClick() {
    const UpdatesSuspended suspended(m_sheet);
    DesignChanged();
    const bool ready = DataReady();
    const RegressionType type = Regression();
    if (type == RegressionType::OLS) {
        m_c.YGroup->setTitle(MainTexts::YVarianceGroup);
        m_c.YGroup->ShowFunction(false);
        for (QWidget* w :
             std::initializer_list<QWidget*>{m_c.YGroup->FunctionLabel(),
                                             m_c.YGroup->ConstantLabel(), m_c.YGroup->Constant()}) {
            w->show();
            w->setEnabled(Generating());
        }
        m_c.AssignButton->setEnabled(ready);
        m_c.VFButton->setEnabled(Generating());
        if (m_c.XGroup->isEnabled()) {
            m_c.XGroup->DisableAll();
        }
        return;
    }
    m_c.YGroup->setTitle(MainTexts::YVarianceFunctionGroup);
    m_c.AssignButton->setEnabled(ready);
    m_c.VFButton->setEnabled(ready);
    if (!m_c.YGroup->FunctionLabel()->isHidden()) {
        for (QWidget* w :
             std::initializer_list<QWidget*>{m_c.YGroup->FunctionLabel(),
                                             m_c.YGroup->ConstantLabel(), m_c.YGroup->Constant()}) {
            w->hide();
        }
        m_c.YGroup->ShowFunction(true);
        m_c.YGroup->EnableFunction(ready);
    }
    if (type == RegressionType::WLS) {
        if (m_c.XGroup->isEnabled()) {
            m_c.XGroup->DisableAll();
        }
    } else {
        m_c.XGroup->EnableFunction(ready);
    }
}

void StudyFormRules::FormClick(TVarianceGroup& group) {
    const UpdatesSuspended suspended(m_sheet);
    DesignChanged();
    const RegressionType type = Regression();
    const bool paraEnabled =
        &group == m_c.YGroup ? type != RegressionType::OLS : type == RegressionType::Deming;
    group.ApplyForm(paraEnabled);
}

void StudyFormRules::ParaChange(TVarianceGroup& group) {
    // The caption follows Para also when a value is copied with the handlers paused.
    group.UpdateParaCaption();
    if (m_context.HandlersActive()) {
        DesignChanged();
    }
}

void StudyFormRules::ImportCommitted(const QString& label1, const QString& label2,
                                     bool clearResults) {
    m_context.ResetVFGraphState();
    if (clearResults) {
        m_hooks.ResetResults();
    }
    m_c.FileLabel1->SetText(label1);
    m_c.FileLabel2->SetText(label2);
    SetEnabled({m_c.YGroup->FunctionLabel(), m_c.YGroup->ConstantLabel(), m_c.YGroup->Constant()},
               false);
    m_hooks.OnImportCommitted();
    m_c.AssignButton->setEnabled(true);
    const RegressionType type = Regression();
    if (type != RegressionType::OLS) {
        m_c.YGroup->EnableFunction(true);
        m_c.VFButton->setEnabled(true);
    }
    if (type == RegressionType::Deming) {
        m_c.XGroup->EnableFunction(true);
    }
    m_c.ViewImportButton->setEnabled(true);
}

StudyDesign StudyFormRules::ReadSharedDesign() const {
    StudyDesign design;
    design.TrueSlope = m_c.TargetSlope->Value();
    design.TrueIntercept = m_c.TargetIntercept->Value();
    design.DataSource = Generating() ? DataSource::Generate : DataSource::Import;
    design.XMin = m_c.MinEdit->Value();
    design.XMax = m_c.MaxEdit->Value();
    design.XDist = m_c.UniformRadio->isChecked()   ? XDistribution::Uniform
                   : m_c.CentralRadio->isChecked() ? XDistribution::CentrallyLocated
                                                   : XDistribution::RightSkewed;
    design.Regression = Regression();
    design.ConstantVariance = m_c.YGroup->Constant()->Value();
    design.YVariance = m_c.YGroup->Read();
    design.XVariance = m_c.XGroup->Read();
    design.FixedSeed = m_c.SeedCheck->isChecked();
    design.BeepOnCompletion = m_c.BeepCheck->isChecked();
    return design;
}

} // namespace kvor
