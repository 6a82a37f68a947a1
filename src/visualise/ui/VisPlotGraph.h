#pragma once

#include "graphs/GraphOptions.h"
#include "graphs/ui/Graph.h"
#include "visualise/VisPlotModel.h"

#include <functional>
#include <string>
#include <vector>

class QPainter;
class QPen;

namespace kvor {

class GraphPainter;
struct VisRun;

// The sets of one visualisation run in the Slope-Intercept plane (intervals, regions, their
// partitions) or as sampling lines; shared by the screen, the files, the clipboard and the
// printer.
class TVisPlotGraph final : public TGraph {
public:
    TVisPlotGraph(const VisRun& run, const GraphOptions& options,
                  std::function<PowerEntries()> entries);

    LabelRects DrawGraph(QPainter& painter, const GraphGeometry& geometry,
                         const GraphCanvas& canvas) const override;

    PlotMode Plot = PlotMode::Intervals;
    bool Partitioned = false;   // PartRB: only the classes of Selection
    std::vector<int> Selection; // class codes of the kind shown, in drawing order
    bool DataOnTop = true;      // DOTCB
    std::string Title1;
    char DecimalSeparator = '.';

protected:
    GraphGeometry LayOutPlot(const QPaintDevice& device, int d, int Wg,
                             int fontScale) const override;

private:
    using Geometry = GraphGeometry;
    std::vector<int> AllSets() const;
    QPen ShapePen(const QPainter& painter, RgbColour colour, int width) const;
    void DrawRectangles(QPainter& painter, const Geometry& g, const std::vector<int>& sets,
                        const QPen& pen) const;
    void DrawOutlines(QPainter& painter, const Geometry& g, const std::vector<int>& sets,
                      const QPen& pen) const;
    void DrawPoints(QPainter& painter, const Geometry& g, const std::vector<int>& sets) const;
    // Rectangles and outlines in the pen width given, every set or the selected classes.
    void PlotCI(QPainter& painter, const Geometry& g, int pen) const;
    void PlotCIPart(QPainter& painter, const Geometry& g, int pen) const;
    void PlotCR(QPainter& painter, const Geometry& g, int pen) const;
    void PlotCRPart(QPainter& painter, const Geometry& g, int pen) const;
    void PlotPoints(QPainter& painter, const Geometry& g) const;
    void PlotPartCIPoints(QPainter& painter, const Geometry& g) const;
    void PlotPartCRPoints(QPainter& painter, const Geometry& g) const;
    void PlotLines(QPainter& painter, const Geometry& g) const;
    void DashedRefLines(GraphPainter& canvas, const PowerEntries& entries) const;
    void DashedDiagonalLine(GraphPainter& canvas, const PowerEntries& entries) const;

    const VisRun& m_run;
    const GraphOptions& m_options;
    std::function<PowerEntries()> m_entries;
};

} // namespace kvor
