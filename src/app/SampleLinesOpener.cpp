#include "app/SampleLinesOpener.h"

#include "app/AccuracyTab.h"
#include "app/MainContext.h"
#include "graphs/SampleLinesModel.h"
#include "graphs/ui/KVORSampleLinesForm.h"
#include "widgets/QIVNumEdit.h"
#include "widgets/QIVSpinEdit.h"

#include <QPointer>

namespace kvor {

void ALinesButtonClick(TAccuracyTab& tab, MainContext& context) {
    QWidget* main = tab.window();
    main->setEnabled(false);
    GraphOutputContext& output = context.Output();
    RunResults results = tab.RunResults();
    PrepareSampleLinesAxes(results, output.DesignOptions.LinesZeroOriginForced);

    const TQIVSpinEdit* samples = tab.SamplesSpinEdit();
    const TQIVSpinEdit* size = tab.SizeSpinEdit();
    QPointer<TQIVNumEdit> slope = tab.TargetSlope();
    QPointer<TQIVNumEdit> intercept = tab.TargetIntercept();
    SampleLinesSetup setup;
    setup.Regression = tab.Regression();
    setup.Samples = samples != nullptr ? samples->Value() : results.Count;
    setup.SetSize = size != nullptr ? size->Value() : 0;
    setup.DecimalSeparator = context.SeparatorChar();
    setup.TrueValuesNow = [slope, intercept] {
        TrueValues truth;
        if (slope) {
            truth.Slope = slope->Value();
        }
        if (intercept) {
            truth.Intercept = intercept->Value();
        }
        return truth;
    };
    TKVORSampleLines dialog(context.GraphServices(), results, setup, main);
    main->setEnabled(true);
    dialog.exec();
}

} // namespace kvor
