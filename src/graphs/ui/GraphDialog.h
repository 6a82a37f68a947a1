#pragma once

#include "graphs/GraphOptions.h"
#include "graphs/ui/GraphDialogServices.h"
#include "graphs/ui/GraphExport.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <initializer_list>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLayout;
class QSpinBox;

namespace kvor {

class GraphOutputContext;
class TColourGroup;
class TGraphOutputGroup;
class TPictureLabel;
struct ColourGroupSpec;
struct GraphOutputSpec;

// The Close and Help buttons of a graph dialog's panel.
struct CloseHelpButtons {
    const char* CloseName;
    QString CloseCaption;
    int CloseHelp;
    const char* HelpName;
    QString HelpCaption;
    int HelpHelp;
};

// What the sampling-lines, variance-function and confidence plots share: the picture control
// beside the option panel, the screen picture drawn again on every resize and, with the
// hourglass over the disabled dialog, after every option change; the colour group with its
// Black/White check box, the size controls, the output groups, and Close and Help.
class TGraphDialog : public QDialog {
    Q_OBJECT

public:
    ~TGraphDialog() override;

    // The screen picture and the layout it shows.
    const QImage& Picture() const { return m_screen.Image; }
    const GraphGeometry& ScreenGeometry() const { return m_screen.Geometry; }
    // The picture control; the screen layout's device coordinates are its own.
    QLabel* PictureControl() const;

    // Draws the picture again with the hourglass over the disabled dialog.
    void UpdateGraph();

signals:
    void HelpRequested(int topic);

protected:
    TGraphDialog(const GraphDialogServices& services, GraphOptions& options,
                 const QString& pictureName, QWidget* parent);

    // The graph every picture and output of the dialog draws; set once, before any drawing.
    void SetGraph(const TGraph& graph) { m_graph = &graph; }
    // Draws the screen picture (the dialog's DisplayLines or DisplayVF).
    virtual void Display() = 0;
    // The handlers of the dialog act only while this holds (not while it is set up).
    virtual bool HandlersActive() const = 0;
    // Whether a colour of the options shows now; a hidden one is stored without a redraw.
    virtual bool ColourShows(RgbColour GraphOptions::*colour) const;
    // The enabling of the colour controls after Black/White changed.
    virtual void BlackWhiteChanged();
    // A colour chosen in a box: stored in the options and, when it shows, drawn.
    void ColourChosen(RgbColour GraphOptions::*colour, RgbColour chosen);
    // The check box of the true (Ideal, Actual) relationship: each time it is switched on, the
    // line changes between beneath and on top of the data.
    void TrueRelationshipClick(bool on);

    // Renders the graph into the picture control and keeps what it shows.
    void ShowPicture();
    const LabelRects& ScreenLabels() const { return m_screen.Labels; }
    GraphOutputContext& Output() const { return m_output; }
    GraphOptions& Options() const { return m_options; }
    // Redraws also handle the pending events before the dialog is enabled again.
    void SetFlushAfterRedraw(bool flush) { m_flushAfterRedraw = flush; }

    // The picture control on the left, taking the spare width, and the panel beside it.
    void PlaceBesidePicture(QLayout* panel);
    // A panel of option groups sharing out the spare height, the output group and the buttons,
    // beside the picture.
    void PlacePanel(std::initializer_list<QWidget*> groups, QWidget* output, QLayout* buttons);
    // The colour group over the options: a chosen colour is stored and shown, Black/White
    // switches the boxes.
    TColourGroup* AddColourGroup(QWidget* parent, ColourGroupSpec spec);
    TColourGroup* Colours() const { return m_colours; }
    // An output group over the graph; the dialog repaints after every output action.
    TGraphOutputGroup* AddOutputGroup(const GraphOutputSpec& spec, QWidget* parent);
    // Close and Help in a row, pushed to the right when `right`; Help asks for `topic`.
    QHBoxLayout* CloseHelpRow(QWidget* parent, const CloseHelpButtons& buttons, int topic,
                              bool right);
    // A drop-down list of fixed items; the Y/X ratio, font size and point size choices.
    static QComboBox* Choices(QWidget* parent, const QString& name, const QStringList& items,
                              int help);
    static QComboBox* AspectCombo(QWidget* parent, int help);
    static QComboBox* FontSizeCombo(QWidget* parent, int help);
    static QSpinBox* PointSizeSpin(QWidget* parent, int help);

    void resizeEvent(QResizeEvent* event) override;

private:
    GraphOutputContext& m_output;
    GraphOptions& m_options;
    const TGraph* m_graph = nullptr;
    TPictureLabel* m_picture;
    TColourGroup* m_colours = nullptr;
    ScreenPicture m_screen;
    bool m_flushAfterRedraw = false;
};

// Fits a dialog of 900/1024 x heightOf768/768 of the screen, centred on it.
void SizeGraphDialog(QWidget& dialog, int heightOf768 = 700);

} // namespace kvor
