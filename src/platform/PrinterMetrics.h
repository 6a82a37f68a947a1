#pragma once

namespace kvor {

// What a printer's device context reports, in device pixels and pixels per inch.
struct PrinterMetrics {
    int PhysicalWidth = 0;
    int PhysicalOffsetX = 0;
    int PhysicalHeight = 0;
    int PhysicalOffsetY = 0;
    int LogPixelsX = 0;
    int LogPixelsY = 0;
};

} // namespace kvor
