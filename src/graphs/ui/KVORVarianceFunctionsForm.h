#pragma once

#include "graphs/VFCurve.h"
#include "graphs/ui/GraphDialog.h"
#include "graphs/ui/GraphDialogServices.h"
#include "graphs/ui/VarianceFunctionsGraph.h"

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QRubberBand;

namespace kvor {

class TGraphOutputGroup;
class TVFLabelHandle;

// The plot of the tab's variance functions with its display options, draggable curve labels
// and the output controls. Works on the curve set the button completed; label positions are
// stored in it.
class TKVORVarianceFunctions final : public TGraphDialog {
    Q_OBJECT

public:
    TKVORVarianceFunctions(const GraphDialogServices& services, VFCurveSet& set,
                           char decimalSeparator, QWidget* parent);
    ~TKVORVarianceFunctions() override;

    // Redraws the screen picture in VFImage and places the curve-label controls.
    void DisplayVF();
    TVarianceFunctionsGraph& Graph() { return *m_graph; }
    // The curve labels the screen picture shows.
    const LabelRects& ScreenLabels() const { return TGraphDialog::ScreenLabels(); }

    static constexpr int HelpTopic = 800;

signals:
    // The dialog became the active window; the main window then re-checks the system settings.
    void Activated();

protected:
    void Display() override { DisplayVF(); }
    bool HandlersActive() const override { return m_handlersActive; }
    // The X-function colour shows only while both functions are plotted.
    bool ColourShows(RgbColour GraphOptions::*colour) const override;
    void changeEvent(QEvent* event) override;

private:
    void BuildControls();
    QWidget* BuildTypeGroup();
    QWidget* BuildColourGroup();
    QWidget* BuildOptionGroup();
    QWidget* BuildSizeGroup();
    void Connect();
    void SetUpVFDialog();
    void GraphTypeClick(VFGraphType type);
    void CVmaxComboBoxChange(int index);
    void XLogCheckBoxClick();
    void ResetLabels(bool variance, bool sd, bool cv);
    void EnableZeroOrigin();
    bool BothFunctions() const;
    void VFID1MouseDown(int function, QPoint global);
    void VFID1MouseMove(QPoint global);
    void VFID1MouseUp(QPoint global);
    QRect DraggedRect(QPoint global) const;

    GraphOptions& m_options;
    VFCurveSet& m_set;
    std::unique_ptr<TVarianceFunctionsGraph> m_graph;
    bool m_handlersActive = false;

    QRadioButton* m_varRadio;
    QRadioButton* m_sdRadio;
    QRadioButton* m_cvRadio;
    QLabel* m_cvMaxLabel;
    QComboBox* m_cvMaxCombo;
    QCheckBox* m_yOnTopCheck;
    QCheckBox* m_xLogCheck;
    QCheckBox* m_yLogCheck;
    QCheckBox* m_zeroOriginCheck;
    QCheckBox* m_ticksCheck;
    QCheckBox* m_headerCheck;
    QCheckBox* m_labelsCheck;
    QComboBox* m_aspectCombo;
    QComboBox* m_fontSizeCombo;
    std::array<TVFLabelHandle*, 2> m_handles{};
    QRubberBand* m_dragBand;

    // The label being dragged: its function (0 none), where the mouse went down and where the
    // label lay then.
    int m_dragFunction = 0;
    QPoint m_dragStart;
    QRect m_dragFrom;
};

} // namespace kvor
