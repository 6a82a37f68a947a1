#pragma once

#include "graphs/VFCurvePoints.h"
#include "graphs/ui/Graph.h"

#include <QFont>
#include <QRect>

#include <array>
#include <string>

namespace kvor {

struct GraphOptions;

// The variance-function plot of a completed curve set, as variance, SD or CV (%) on linear or
// logarithmic axes, with curve labels placed in data units per graph type.
class TVarianceFunctionsGraph final : public TGraph {
public:
    TVarianceFunctionsGraph(VFCurveSet& set, const GraphOptions& options);

    LabelRects DrawGraph(QPainter& painter, const GraphGeometry& geometry,
                         const GraphCanvas& canvas) const override;

    // The axes of a layout in plot pixels, for turning a mouse position into data.
    VFPlotGeometry PlotGeometry(const GraphGeometry& geometry) const;
    // The plot rectangle of a layout in device units.
    static QRect PlotRect(const GraphGeometry& geometry);

    std::string Title;
    char DecimalSeparator = '.';
    // The curve being dragged (VFYFunction, VFXFunction) is drawn three times as thick; 0 none.
    int DraggedCurve = 0;

protected:
    GraphGeometry LayOutPlot(const QPaintDevice& device, int d, int Wg,
                             int fontScale) const override;

private:
    VFAxisChoice Axes() const;
    // Draws a curve and, when it shows, its label; returns the label's rectangle on screen.
    QRect PlotVF(QPainter& painter, const GraphGeometry& geometry, int function,
                 const QFont& labelFont, bool onScreen) const;
    QRect DrawLabel(QPainter& painter, const GraphGeometry& geometry, int function,
                    const VFCurvePoints& points, const QFont& labelFont, bool onScreen) const;

    // The labels' automatic places are stored in the curve set when first drawn.
    VFCurveSet& m_set;
    const GraphOptions& m_options;
};

} // namespace kvor
