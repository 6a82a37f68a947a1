#pragma once

#include "engine/RunResults.h"
#include "graphs/ui/GraphDialog.h"
#include "graphs/ui/GraphDialogServices.h"
#include "graphs/ui/SampleLinesGraph.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace kvor {

class TGraphOutputGroup;

// What the Accuracy tab tells the dialog when it opens.
struct SampleLinesSetup {
    RegressionType Regression = RegressionType::OLS;
    int Samples = 0; // the Samples entry
    int SetSize = 0; // the N entry
    char DecimalSeparator = '.';
    std::function<TrueValues()> TrueValuesNow;
};

// The plot of an Accuracy run's sets: sampling lines or parameter space, with its options and
// the output controls. Works on its own copy of the run's results.
class TKVORSampleLines final : public TGraphDialog {
    Q_OBJECT

public:
    TKVORSampleLines(const GraphDialogServices& services, const RunResults& results,
                     const SampleLinesSetup& setup, QWidget* parent);
    ~TKVORSampleLines() override;

    // Redraws the screen picture in RegImage.
    void DisplayLines();
    TSampleLinesGraph& Graph() { return *m_graph; }

    // The topic page of the dialog's Help button.
    static constexpr int HelpTopic = 1000;

protected:
    void Display() override { DisplayLines(); }
    bool HandlersActive() const override { return m_handlersActive; }

private:
    void BuildControls();
    void LoadOptions();
    void GraphTypeClick(SampleLinesType type);
    void SetTypeControls();

    GraphOptions& m_options;
    RunResults m_results;
    std::unique_ptr<TSampleLinesGraph> m_graph;
    bool m_handlersActive = false;

    QRadioButton* m_linesRadio;
    QRadioButton* m_psRadio;
    QCheckBox* m_zeroOriginCheck;
    QCheckBox* m_extendCheck;
    QCheckBox* m_trueCheck;
    QCheckBox* m_ticksCheck;
    QCheckBox* m_headerCheck;
    QComboBox* m_aspectCombo;
    QLabel* m_pointSizeLabel;
    QSpinBox* m_pointSize;
    QComboBox* m_fontSizeCombo;
};

} // namespace kvor
