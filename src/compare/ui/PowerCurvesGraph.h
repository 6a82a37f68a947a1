#pragma once

#include "compare/PowerCurves.h"
#include "graphs/ui/Graph.h"

#include <string>
#include <vector>

namespace kvor {

struct GraphOptions;

// The power curves of a comparison: detection (%) against N on a log axis, one colour per
// analysis with its 95 % band, the target dashed and a marker at each required N.
class TPowerCurvesGraph final : public TGraph {
public:
    TPowerCurvesGraph(std::vector<PowerCurve> curves, double target, const GraphOptions& options);

    int GetGraphHeight(const QPaintDevice& device, int d, int Wg, int fontScale) override;
    void DrawGraph(QPainter& painter, int W, int top, int left, int fontScale, int d, int G, int Wg,
                   int H) override;

    std::string Title1;
    std::string Title2;

private:
    std::vector<PowerCurve> m_curves;
    double m_target;
    const GraphOptions& m_options;
    LogNRange m_range;
};

} // namespace kvor
