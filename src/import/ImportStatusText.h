#pragma once

#include "import/ImportTypes.h"

#include <cstddef>
#include <string>
#include <vector>

namespace kvor {

// The two phases an import dialog's status panel blinks through.
enum class ImportPhase { Reading, Checking };

// The status panel's text at `tick` of a phase (the count restarts at 0 with each phase): odd
// ticks show the quiet half of the blink, even ticks the full text.
std::string ImportStatusText(ImportSource source, ImportPhase phase, int tick, std::size_t lines);

// The widest texts the status panel of the source's dialog can show, so that it is sized once
// for all of them: the blinking phases with a line count of nine digits (more lines than any
// file or clipboard the program can hold) and the accepted import of the most pairs a tab takes.
std::vector<std::string> WidestImportPanelTexts(ImportSource source);

} // namespace kvor
