#pragma once

#include "engine/AxisScale.h"
#include "graphs/GraphLayout.h"

#include <QRect>

#include <array>

class QPaintDevice;
class QPainter;

namespace kvor {

// The two output-mode flags that DrawGraph consults; both clear for the clipboard and files.
struct OutputMode {
    bool OnScreen = false;
    bool OnPaper = false;
};

// One graph laid out for one device, unit and font scale, and placed: everything DrawGraph
// needs of the layout. The screen picture's redrawing and mouse handling keep the one they drew.
struct GraphGeometry {
    GraphLayout Layout;
    AxisScale XAxis;
    AxisScale YAxis;
    int Unit = 0;       // d
    int GraphWidth = 0; // Wg; Layout.GraphHeight is G
    int FontScale = 0;  // 0 the screen rule, b > 0 point sizes rnd(b x s / 100)
    int Left = 0;
    int Top = 0;
};

// The picture a laid-out graph is drawn into.
struct GraphCanvas {
    int Width = 0;  // W
    int Height = 0; // H
    OutputMode Mode;
};

// Device rectangles of the curve labels a screen draw placed, Y first; empty where none was
// drawn (only the variance-function plot has labels).
using LabelRects = std::array<QRect, 2>;

// A graph that lays itself out and draws on any device. Every output (screen picture, bitmap,
// metafile, printer) lays the graph out for its device and draws that layout; the graph keeps
// nothing of either, so no output disturbs another.
class TGraph {
public:
    virtual ~TGraph() = default;

    // Lays the graph out Wg units wide with unit d on the device; fontScale 0 is the screen
    // rule, b > 0 point sizes rnd(b x s / 100). The layout's GraphHeight is the graph's height.
    GraphGeometry LayOut(const QPaintDevice& device, int d, int Wg, int fontScale) const {
        GraphGeometry geometry = LayOutPlot(device, d, Wg, fontScale);
        geometry.Unit = d;
        geometry.GraphWidth = Wg;
        geometry.FontScale = fontScale;
        return geometry;
    }
    // Draws the graph as laid out, with its top-left corner at (Left, Top) of the canvas.
    virtual LabelRects DrawGraph(QPainter& painter, const GraphGeometry& geometry,
                                 const GraphCanvas& canvas) const = 0;

protected:
    // The layout and axes of the graph; LayOut adds unit, width and font scale.
    virtual GraphGeometry LayOutPlot(const QPaintDevice& device, int d, int Wg,
                                     int fontScale) const = 0;
};

} // namespace kvor
