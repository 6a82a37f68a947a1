#pragma once

#include "engine/DesignLimits.h"

#include <QString>

class QCheckBox;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace kvor {

class MainContext;
class TElidedLabel;
class TQIVNumEdit;
class TVarianceGroup;

// The controls both study tabs share, children of the tab sheet: the data source, X range and
// distribution, slope and intercept, regression type, both variance groups, the run row and the
// lower button row.
struct StudyControls {
    QGroupBox* DataGroup;
    QRadioButton* GenerateRadio;
    QGroupBox* RangeGroup;
    QLabel* MinLabel;
    QLabel* MaxLabel;
    TQIVNumEdit* MinEdit;
    TQIVNumEdit* MaxEdit;
    QGroupBox* DistributionGroup;
    QRadioButton* UniformRadio;
    QRadioButton* CentralRadio;
    QRadioButton* SkewedRadio;
    QRadioButton* ReadRadio;
    QPushButton* ImportButton;
    QPushButton* PasteButton;
    QPushButton* ViewImportButton;
    TElidedLabel* FileLabel1;
    TElidedLabel* FileLabel2;
    // Where a tab adds its own controls under the data source (the Accuracy sampling group);
    // set when the sheet is assembled.
    QHBoxLayout* DataExtras = nullptr;

    QLabel* TargetSlopeLabel;
    TQIVNumEdit* TargetSlope;
    QLabel* TargetInterceptLabel;
    TQIVNumEdit* TargetIntercept;
    QCheckBox* SeedCheck;

    QGroupBox* RegressionGroup;
    QRadioButton* OLSRadio;
    QRadioButton* WLSRadio;
    QRadioButton* DemingRadio;
    TVarianceGroup* YGroup;
    TVarianceGroup* XGroup;
    QPushButton* VFButton;
    QPushButton* AssignButton;
    QCheckBox* BeepCheck;

    QPushButton* StartButton;
    QPushButton* AbortButton;
    QFrame* ProgressPanel;
    QLabel* ProgLabel1;
    QLabel* ProgLabel2;

    QPushButton* CopyButton;
    QPushButton* PrintSetupButton;
    QPushButton* PrintButton;
    QLabel* TimePanel;
    QPushButton* CloseButton;
    QPushButton* HelpButton;
};

// The prefix of the object names of a tab's controls: "A" or "P".
QString TabPrefix(StudyTab tab);

// Makes the shared controls on `sheet` with their names (prefixed by the tab's), captions and help
// ids, in their state before any data source is chosen.
StudyControls BuildStudyControls(QWidget& sheet, StudyTab tab, MainContext& context);

// Lays the sheet out: the three design columns with the tab's own design group in the middle,
// the run row, the tab's results and the lower button row.
void AssembleStudySheet(StudyControls& controls, QWidget& sheet, QWidget* designGroup,
                        QWidget* results);

// The progress texts in blue, as after every reset of the results.
void ColourProgressLabels(const StudyControls& controls);

} // namespace kvor
