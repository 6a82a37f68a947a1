#include "DialogFixture.h"
#include "engine/Capacities.h"
#include "import/ImportStatusText.h"
#include "import/ImportTexts.h"
#include "import/ui/TKVORImportXY.h"
#include "import/ui/TKVORPasteCB.h"

#include <QClipboard>
#include <QLabel>

namespace {

using kvor::ImportPhase;
using kvor::ImportSource;

// The longest texts each status panel can be given: the blinking phases with a line count of
// nine digits and the accepted import of the most pairs a tab holds.
QStringList LongestTexts(ImportSource source) {
    const std::size_t lines = 999999999;
    QStringList texts;
    for (const ImportPhase phase : {ImportPhase::Reading, ImportPhase::Checking}) {
        for (const int tick : {0, 1}) {
            texts << importui::Q(kvor::ImportStatusText(source, phase, tick, lines));
        }
    }
    texts << importui::Q(kvor::ImportTexts::PairsExtracted(source, kvor::MaxImportedPairs));
    return texts;
}

// Both dialogs show every status text whole.
TEST(ImportPanel, EveryStatusTextFitsInBothDialogs) {
    DialogFixture f;
    QApplication::clipboard()->setText("1\t2\n");
    std::vector<std::pair<std::unique_ptr<kvor::TImportDialog>, ImportSource>> dialogs;
    dialogs.emplace_back(f.Open<kvor::TKVORImportXY>(kvor::ImportKind::Accuracy),
                         ImportSource::File);
    dialogs.emplace_back(f.Open<kvor::TKVORPasteCB>(kvor::ImportKind::Power),
                         ImportSource::Clipboard);
    for (const auto& [dialog, source] : dialogs) {
        auto* panel = importui::Child<QLabel>(*dialog, "ImportPanel");
        // A framed label indents its text by half an "x".
        const int indent = panel->indent() >= 0 ? panel->indent()
                                                : panel->fontMetrics().horizontalAdvance('x') / 2;
        for (const QString& text : LongestTexts(source)) {
            panel->setText(text);
            EXPECT_LE(panel->fontMetrics().horizontalAdvance(text) + indent,
                      panel->contentsRect().width())
                << dialog->objectName().toStdString() << ": \"" << text.toStdString() << "\"";
        }
    }
    QApplication::clipboard()->clear();
}

} // namespace
