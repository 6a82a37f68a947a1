#include "engine/AnalysisQuantiles.h"

#include "engine/StudyDesign.h"

#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>

namespace kvor {

namespace {

// The engine never throws: an argument Boost refuses gives a NaN instead.
using NoThrow = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::ignore_error>,
    boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::evaluation_error<boost::math::policies::ignore_error>,
    boost::math::policies::rounding_error<boost::math::policies::ignore_error>>;

constexpr double TwoSidedAlpha[2] = {0.05, 0.01};

CriticalValues Tabled(int n, RegressionType regression) {
    StudyDesign design;
    design.N = n;
    design.Regression = regression;
    return ComputeCriticalValues(design);
}

} // namespace

// Boost's F quantile leaves a variable unset on an error path that ignore_error takes; GCC sees
// it through the inlining. No argument given here takes that path (n >= 3).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
AnalysisQuantiles ComputeAnalysisQuantiles(int n) {
    AnalysisQuantiles q;
    q.N = n;
    q.LeastSquaresTable = Tabled(n, RegressionType::OLS);
    q.NormalTable = Tabled(n, RegressionType::WLS);
    const boost::math::normal_distribution<double, NoThrow> normal;
    const boost::math::students_t_distribution<double, NoThrow> t(n - 2);
    const boost::math::fisher_f_distribution<double, NoThrow> f(2, n - 2);
    for (int k = 0; k < 2; ++k) {
        const double alpha = TwoSidedAlpha[k];
        q.Z[k] = quantile(complement(normal, alpha / 2));
        q.T[k] = quantile(complement(t, alpha / 2));
        q.TwoF[k] = 2 * quantile(complement(f, alpha));
    }
    return q;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

} // namespace kvor
