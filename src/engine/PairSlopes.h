#pragma once

#include "engine/InversionSort.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace kvor {

// The slopes (y_j - y_i) / (x_j - x_i) over all pairs i < j of points ordered by x and then y, so
// that nothing depends on the order the points came in. Identical points give no slope, equal x
// with different y gives +inf, and a slope of exactly -1 (y_j - y_i == -(x_j - x_i) in doubles) is
// left out.
//
// Beyond a few thousand pairs no rank is found by forming every slope. The points ordered by
// y - t x (exactly, ties by point) for two thresholds differ by an inversion for each pair whose
// slope lies between them; one order is moved from threshold to threshold by an adaptive sort
// that counts, samples or forms those pairs. A sample of the slopes in a bracket narrows it around
// each rank asked, and only the slopes of the last, narrow bracket are formed. The sampling
// affects the time taken, never the values returned.
class PairSlopes {
public:
    struct Options {
        // Sets with at most this many pairs have every slope formed.
        long long DirectPairs = 32768;
        // A bracket is formed outright when it holds at most BracketPerPoint x n + BracketBase
        // slopes; a wider one is sampled, with SamplePerPoint x n + SampleBase slopes expected.
        int BracketPerPoint = 8;
        int BracketBase = 1024;
        int SamplePerPoint = 4;
        int SampleBase = 256;
    };

    PairSlopes() = default;
    explicit PairSlopes(Options options) : m_options(options) {}

    // Sizes the storage for n points; it only grows.
    void Reserve(int n);

    // Takes the n points: finite, each 0 or between 1e-100 and 1e100 in magnitude (the range in
    // which the exact comparisons hold). Counts the slopes and those below -1.
    void Load(const double* x, const double* y, int n);

    // N, the number of slopes, and K, those below -1.
    long long Count() const { return m_count; }
    long long BelowMinusOne() const { return m_belowMinusOne; }

    // The slope of each rank (1..Count(), in ascending order of the slopes) into values.
    void Select(const long long* ranks, int count, double* values);

    // The points in x, then y order.
    const double* SortedX() const { return m_x.data(); }
    const double* SortedY() const { return m_y.data(); }

private:
    using Keyed = KeyedPoint;
    struct Bracket {
        double Lo;
        double Hi;
        long long KeptBelowLo; // slopes (those of -1 left out) with exact value below Lo
    };
    // An order of the points kept for a bracket: at threshold At, with RawBelow pairs below it.
    struct SavedOrder {
        std::vector<Keyed> Order;
        double At = 0;
        long long RawBelow = 0;
    };

    long long PositiveCount() const { return m_positivePairs - m_excluded; }
    long long KeptBelow(double t, long long rawBelow) const;
    // Fills the keys of threshold t into the current order and returns the bound on the
    // difference of two rounded keys beyond which their order is certain.
    double FillKeys(double t);
    // Brings m_order from the order of its threshold to the order of t (ties by point), telling
    // the sink of every pair whose slope lies between the two: these are the inversions. How many
    // are expected chooses the sort, never the result.
    template <class Sink> void MoveTo(double t, Sink& sink, double expected);
    void MoveTo(double t, double expected);
    // The ranks among the slopes formed one and all.
    void SelectFormed(const long long* ranks, int count, double* values);
    void SelectPositive(long long* ranks, int count, double* values);
    bool Solve(const Bracket& bracket, long long* ranks, int count, double* values, double expected,
               int depth);
    bool SolveFromSample(const Bracket& bracket, long long* ranks, int count, double* values,
                         double probability, int depth, long long bracketPairs, bool mayFail);
    void FormEverySlope();
    void CountBelowMinusOne();
    std::uint64_t NextRandom();
    // Two distinct points at random.
    std::pair<int, int> RandomPair();
    double NextGap(double probability);

    struct Point {
        double X;
        double Y;
    };

    Options m_options;
    int m_n = 0;
    std::vector<Point> m_points;
    std::vector<double> m_x;
    std::vector<double> m_y;
    std::vector<Keyed> m_order; // the points in the order of threshold m_at
    double m_at = 0;
    long long m_rawBelow = 0; // pairs with distinct x whose exact slope lies below m_at
    std::vector<Keyed> m_spare;
    std::vector<double> m_values; // the slopes of a bracket
    std::vector<double> m_formed; // every slope, when all are formed
    std::vector<double> m_near;   // the formed slopes near the ranks asked
    // One sample and one saved order per depth of bracket, kept so that they allocate only the
    // first time.
    std::vector<std::vector<double>> m_samples;
    std::vector<SavedOrder> m_saved;
    long long m_count = 0;
    long long m_belowMinusOne = 0;
    long long m_positivePairs = 0; // pairs with distinct x
    long long m_vertical = 0;
    long long m_excluded = 0;
    std::uint64_t m_random = 0;
    double m_largestX = 0; // of |x|
    double m_largestY = 0; // of |y|
};

} // namespace kvor
