#include "import/ImportStatusText.h"

#include "engine/Capacities.h"
#include "import/ImportTexts.h"

namespace kvor {

std::string ImportStatusText(ImportSource source, ImportPhase phase, int tick, std::size_t lines) {
    const bool odd = tick % 2 != 0;
    const bool file = source == ImportSource::File;
    if (phase == ImportPhase::Reading) {
        if (odd) {
            return {};
        }
        return file ? " Reading file . . ." : " Reading from clipboard . . .";
    }
    std::string text(" ");
    text += std::to_string(lines);
    text += file ? " lines read from file;" : " lines read;";
    if (!odd) {
        text += "  Checking data . . .";
    }
    return text;
}

std::vector<std::string> WidestImportPanelTexts(ImportSource source) {
    constexpr std::size_t MostLines = 999999999;
    std::vector<std::string> texts;
    for (const ImportPhase phase : {ImportPhase::Reading, ImportPhase::Checking}) {
        texts.push_back(ImportStatusText(source, phase, 0, MostLines));
    }
    texts.push_back(ImportTexts::PairsExtracted(source, MaxImportedPairs));
    return texts;
}

} // namespace kvor
