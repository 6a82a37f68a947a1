#include "visualise/ui/VisPlotGraph.h"

#include "graphs/AxisScale.h"
#include "graphs/GraphOptions.h"
#include "graphs/ui/GraphPainter.h"
#include "graphs/ui/SampleLinesGraph.h"
#include "visualise/VisRun.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <utility>

namespace kvor {

namespace {

// The pixel rule of PlotFrame with the axis starts worked out once: a picture maps some 400000
// values, and the axis start and the rounding dominated its drawing time.
class PixelMap {
public:
    explicit PixelMap(const GraphGeometry& g)
        : m_x0(PlotFrame(g).PlotLeft() + g.Layout.X.Gap),
          m_y0(PlotFrame(g).AxisY() - g.Layout.Y.Gap), m_xStart(AxisStart(g.XAxis)),
          m_yStart(AxisStart(g.YAxis)), m_xScale(g.Layout.X.PixelsPerUnit),
          m_yScale(g.Layout.Y.PixelsPerUnit) {}

    int XPixel(double x) const { return m_x0 + Round((x - m_xStart) * m_xScale); }
    int YPixel(double y) const { return m_y0 - Round((y - m_yStart) * m_yScale); }

private:
    // rnd with halves to even, as Rnd, without saving the floating-point environment.
    static int Round(long double v) {
        if (!std::isfinite(v)) {
            return 0;
        }
        return static_cast<int>(std::lrint(
            std::clamp(v, static_cast<long double>(INT_MIN), static_cast<long double>(INT_MAX))));
    }

    int m_x0;
    int m_y0;
    double m_xStart;
    double m_yStart;
    double m_xScale;
    double m_yScale;
};

QPolygon Rectangle(const PixelMap& f, const VisRun& run, std::size_t i) {
    const int x0 = f.XPixel(run.SlopeLow[i]);
    const int x1 = f.XPixel(run.SlopeHigh[i]);
    const int y0 = f.YPixel(run.InterceptLow[i]);
    const int y1 = f.YPixel(run.InterceptHigh[i]);
    return QPolygon({QPoint(x0, y0), QPoint(x0, y1), QPoint(x1, y1), QPoint(x1, y0)});
}

// Along the lower intercepts, back along the upper ones and closed at the start. Points that
// fall on the pixel before them are left out: they add nothing but drawing time.
void Outline(const PixelMap& f, const RegionOutline& o, QPolygon& points,
             std::vector<QPoint>& upper) {
    points.clear();
    upper.clear();
    for (int j = 0; j < OutlinePoints; ++j) {
        const auto k = static_cast<std::size_t>(j);
        const int x = f.XPixel(o.Slope[k]);
        const QPoint low(x, f.YPixel(o.Lower[k]));
        const QPoint high(x, f.YPixel(o.Upper[k]));
        if (points.isEmpty() || points.back() != low) {
            points.append(low);
        }
        if (upper.empty() || upper.back() != high) {
            upper.push_back(high);
        }
    }
    for (auto p = upper.rbegin(); p != upper.rend(); ++p) {
        if (points.back() != *p) {
            points.append(*p);
        }
    }
    points.append(points.front());
}

} // namespace

TVisPlotGraph::TVisPlotGraph(const VisRun& run, const GraphOptions& options,
                             std::function<PowerEntries()> entries)
    : m_run(run), m_options(options), m_entries(std::move(entries)) {}

GraphGeometry TVisPlotGraph::LayOutPlot(const QPaintDevice& device, int d, int Wg,
                                        int fontScale) const {
    const VisAxes axes = AssignAxesParams(m_run, Plot);
    // "Intercept" for every type, Sampling Lines included.
    const LinearGraph graph{axes.X, axes.Y, "Intercept", 1.0, m_options.VisAspect};
    return LayOutLinearGraph(graph, m_options, device, d, Wg, fontScale);
}

LabelRects TVisPlotGraph::DrawGraph(QPainter& painter, const GraphGeometry& geometry,
                                    const GraphCanvas& picture) const {
    const DrawingFonts drawing =
        GraphDrawingFonts(m_options, *painter.device(), geometry, picture.Mode);
    const RoleFonts& fonts = drawing.Roles;
    const QFont& yTitleFont = drawing.YTitle;
    const PowerEntries entries = m_entries ? m_entries() : PowerEntries{};
    const VisAxes axes = AssignAxesParams(m_run, Plot);
    const bool lines = Plot == PlotMode::Lines;

    GraphPainter canvas(painter, m_options, fonts, geometry, DecimalSeparator);
    const char separator = DecimalSeparator;
    canvas.TickLabel = [lines, separator](double v, const AxisScale& axis, bool horizontal) {
        return VisTickLabel(v, axis, !lines && !horizontal, separator);
    };
    canvas.FillBackground(picture.Mode, QRect(0, 0, picture.Width, picture.Height),
                          geometry.GraphWidth, geometry.Layout.GraphHeight);
    canvas.DrawTitle(QString::fromStdString(Title1),
                     QString::fromStdString(VisPlotTitle2(entries, DecimalSeparator)),
                     geometry.GraphWidth);
    canvas.DrawAxes(axes.XTitle, axes.YTitle, yTitleFont);
    if (lines) {
        canvas.ClipToPlot();
    }
    const int axisPen = canvas.AxisPen();
    for (const PlannedStep& step :
         DrawingSteps(Plot, m_options.ShowTrue, m_options.TrueBeneath, DataOnTop)) {
        const int pen = step.ThinPen ? 1 : axisPen;
        switch (step.Step) {
        case DrawStep::ReferenceLines:
            lines ? DashedDiagonalLine(canvas, entries) : DashedRefLines(canvas, entries);
            break;
        case DrawStep::Points:
            Partitioned&& Plot == PlotMode::PartIntervals ? PlotPartCIPoints(painter, geometry)
            : Partitioned&& Plot == PlotMode::PartRegions ? PlotPartCRPoints(painter, geometry)
                                                          : PlotPoints(painter, geometry);
            break;
        case DrawStep::Shapes:
            switch (Plot) {
            case PlotMode::Lines:
                PlotLines(painter, geometry);
                break;
            case PlotMode::Intervals:
                PlotCI(painter, geometry, pen);
                break;
            case PlotMode::Regions:
                PlotCR(painter, geometry, pen);
                break;
            case PlotMode::PartIntervals:
                Partitioned ? PlotCIPart(painter, geometry, pen) : PlotCI(painter, geometry, pen);
                break;
            case PlotMode::PartRegions:
                Partitioned ? PlotCRPart(painter, geometry, pen) : PlotCR(painter, geometry, pen);
                break;
            }
            break;
        }
    }
    canvas.Unclip();
    return {};
}

std::vector<int> TVisPlotGraph::AllSets() const {
    std::vector<int> all(static_cast<std::size_t>(m_run.SetsDone));
    std::iota(all.begin(), all.end(), 0);
    return all;
}

QPen TVisPlotGraph::ShapePen(const QPainter& painter, RgbColour colour, int width) const {
    QPen pen(GraphQColour(colour, m_options), width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    // Without scaling a cosmetic pen is the same width and much faster to rasterise; on paper
    // the window is scaled and the pen must scale with it.
    pen.setCosmetic(painter.combinedTransform().type() <= QTransform::TxTranslate);
    return pen;
}

void TVisPlotGraph::DrawRectangles(QPainter& painter, const Geometry& g,
                                   const std::vector<int>& sets, const QPen& pen) const {
    const PixelMap frame(g);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const int set : sets) {
        painter.drawPolygon(Rectangle(frame, m_run, static_cast<std::size_t>(set)));
    }
}

void TVisPlotGraph::DrawOutlines(QPainter& painter, const Geometry& g, const std::vector<int>& sets,
                                 const QPen& pen) const {
    const PixelMap frame(g);
    QPolygon outline;
    outline.reserve(2 * OutlinePoints + 1);
    std::vector<QPoint> upper;
    upper.reserve(OutlinePoints);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const int set : sets) {
        Outline(frame, m_run.RegionOutline[static_cast<std::size_t>(set)], outline, upper);
        painter.drawPolyline(outline);
    }
}

void TVisPlotGraph::DrawPoints(QPainter& painter, const Geometry& g,
                               const std::vector<int>& sets) const {
    const PlotFrame frame(g);
    const int m = std::max(1, g.Unit * m_options.PointSize / 144);
    const int r = std::max(1, Rnd(1.13L * m));
    const QColor colour = GraphQColour(m_options.DataColour, m_options);
    painter.setPen(QPen(colour, 1));
    painter.setBrush(colour);
    for (const int set : sets) {
        const auto i = static_cast<std::size_t>(set);
        painter.drawEllipse(frame.Point(m_run.FitSlope[i], m_run.FitIntercept[i]), r, r);
    }
    painter.setBrush(Qt::NoBrush);
}

void TVisPlotGraph::PlotCI(QPainter& painter, const Geometry& g, int pen) const {
    DrawRectangles(painter, g, AllSets(), ShapePen(painter, m_options.LinesColour, pen));
}

void TVisPlotGraph::PlotCIPart(QPainter& painter, const Geometry& g, int pen) const {
    for (const int code : Selection) {
        DrawRectangles(painter, g, SetsOfClass(m_run, false, code),
                       ShapePen(painter, ClassColour(m_options, false, code), pen));
    }
}

void TVisPlotGraph::PlotCR(QPainter& painter, const Geometry& g, int pen) const {
    DrawOutlines(painter, g, AllSets(), ShapePen(painter, m_options.LinesColour, pen));
}

void TVisPlotGraph::PlotCRPart(QPainter& painter, const Geometry& g, int pen) const {
    for (const int code : Selection) {
        DrawOutlines(painter, g, SetsOfClass(m_run, true, code),
                     ShapePen(painter, ClassColour(m_options, true, code), pen));
    }
}

void TVisPlotGraph::PlotPoints(QPainter& painter, const Geometry& g) const {
    DrawPoints(painter, g, AllSets());
}

void TVisPlotGraph::PlotPartCIPoints(QPainter& painter, const Geometry& g) const {
    for (const int code : Selection) {
        DrawPoints(painter, g, SetsOfClass(m_run, false, code));
    }
}

void TVisPlotGraph::PlotPartCRPoints(QPainter& painter, const Geometry& g) const {
    for (const int code : Selection) {
        DrawPoints(painter, g, SetsOfClass(m_run, true, code));
    }
}

void TVisPlotGraph::PlotLines(QPainter& painter, const Geometry& g) const {
    PlotSampleLines(painter, PlotFrame(g), m_run.Lines,
                    QPen(GraphQColour(m_options.LinesColour, m_options), PenWidth(g.Unit, 1)),
                    false, 0, 0);
}

void TVisPlotGraph::DashedDiagonalLine(GraphPainter& canvas, const PowerEntries& entries) const {
    DashedTrueLine(canvas, entries.ActualSlope, entries.ActualIntercept);
}

void TVisPlotGraph::DashedRefLines(GraphPainter& canvas, const PowerEntries& entries) const {
    const PlotFrame& frame = canvas.Frame();
    const GraphGeometry& g = frame.G;
    const ReferenceDashes dashes = ReferenceDashesOf(frame.PlotWidth(), frame.PlotHeight());
    if (ReferenceLineShown(entries.IdealIntercept, g.Layout.Y.EdgeValue, AxisEnd(g.YAxis))) {
        canvas.DashedHorizontal(entries.IdealIntercept, dashes.Horizontal);
    }
    if (ReferenceLineShown(entries.IdealSlope, g.Layout.X.EdgeValue, AxisEnd(g.XAxis))) {
        canvas.DashedVertical(entries.IdealSlope, dashes.Vertical);
    }
}

} // namespace kvor
