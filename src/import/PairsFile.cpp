#include "import/PairsFile.h"

#include "import/TextFileReader.h"
#include "import/XYParser.h"

#include <variant>

namespace kvor {

PairsFileResult ReadPairsFile(std::string_view fileName, const FieldSeparator& separator,
                              char decimalSeparator, ImportedData& buffer) {
    ResetImportBuffer(buffer);
    PairsFileResult result;
    std::variant<std::string, ImportRefusal> path = CheckImportFile(fileName);
    if (auto* refusal = std::get_if<ImportRefusal>(&path)) {
        result.Refusal = std::move(*refusal);
        return result;
    }
    std::variant<std::string, ImportRefusal> cut =
        ResolveFieldSeparator(separator, decimalSeparator);
    if (auto* refusal = std::get_if<ImportRefusal>(&cut)) {
        result.Refusal = std::move(*refusal);
        return result;
    }
    result.SourcePath = std::get<std::string>(path);
    std::variant<TextLines, ImportRefusal> lines = LoadTextFileLines(result.SourcePath);
    if (auto* refusal = std::get_if<ImportRefusal>(&lines)) {
        result.Refusal = std::move(*refusal);
        return result;
    }
    const TextLines& text = std::get<TextLines>(lines);
    result.Lines = text.Count();
    ParseXYLines(text, std::get<std::string>(cut), decimalSeparator, buffer);
    return result;
}

} // namespace kvor
