#pragma once

#include <string>

namespace kvor {

class TGraph;

// Writes the export picture of the graph (ExportWidth x ExportHeight, ExportMargin) as bmp,
// emf, png or pdf.
// Returns why it could not be written, or nothing.
std::string WriteGraphPicture(const TGraph& graph, const std::string& file,
                              const std::string& format);

} // namespace kvor
