#pragma once

#include "engine/ImportedData.h"
#include "import/ImportTypes.h"
#include "import/ImportXY.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kvor {

// A comparison data set read from a text file: the file checks, the separator rules and the line
// parsing of the text-file import with their messages, but none of the rules of a simulation pool
// (no minimum count, no suitability checks).
struct PairsFileResult {
    std::optional<ImportRefusal> Refusal;
    std::string SourcePath; // expanded path of the file
    std::size_t Lines = 0;  // lines read, pairs or not
};

// Reads the pairs into buffer (Count of them; at most its capacity, further lines ignored).
PairsFileResult ReadPairsFile(std::string_view fileName, const FieldSeparator& separator,
                              char decimalSeparator, ImportedData& buffer);

} // namespace kvor
