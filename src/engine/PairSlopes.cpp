#include "engine/PairSlopes.h"

#include "engine/ExactKeyOrder.h"
#include "engine/InversionSort.h"
#include "engine/RankSelection.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace kvor {

namespace {

using Keyed = KeyedPoint;

constexpr double Infinity = std::numeric_limits<double>::infinity();
// Thresholds stay where t x is formed exactly for every point the class accepts.
constexpr double LargestThreshold = 0x1p400;
constexpr double SmallestThreshold = 0x1p-400;
// No threshold lies this close to -1, so that every slope left out as exactly -1 lies on the same
// side of a threshold as -1 itself; wide enough that slopes of exactly -1 are told apart from the
// band's ends by their rounded keys.
constexpr double MinusOneBand = 0x1p-30;
constexpr double BandLo = -1 - MinusOneBand;
constexpr double BandHi = -1 + MinusOneBand;
// A formed slope is within 3.01 roundings (relative) of the exact one; this bounds how far a
// formed value can lie on the wrong side of a threshold the exact slope is classified by.
constexpr double Stray = 0x1p-48;
// Thresholds lie this far (relatively) outside the sampled slopes they come from, so that a slope
// repeated many times never sits on one and its pairs are ordered by their rounded keys.
constexpr double Nudge = 0x1p-32;
// Bound on the rounding error of a key y - t x, relative to |y| + |t x|, with room to spare.
constexpr double KeyErrorFactor = 0x1p-50;
// Every pair whose slope lies in the band around -1 has keys at its lower end closer than this
// part of the X range.
constexpr double MinusOneWindow = 0x1p-29;
// Attempts at narrower brackets before a bracket is formed whole.
constexpr double Margins[] = {3, 12};
// A bracket is formed whole only when it holds at most this many times the usual number.
constexpr long long WholeBrackets = 64;
// Random pairs that tell how many slopes lie below -1.
constexpr int ProbePairs = 128;
constexpr int MaxDepth = 48;

// A threshold moved outward (down for a lower one, up for an upper one) into the set where the
// exact comparisons hold and off the band around -1.
double Normalise(double t, bool lower) {
    if (std::isinf(t)) {
        return t;
    }
    const double size = std::fabs(t);
    if (size > LargestThreshold) {
        if (lower) {
            return t < 0 ? -Infinity : LargestThreshold;
        }
        return t > 0 ? Infinity : -LargestThreshold;
    }
    if (size < SmallestThreshold) {
        if (lower) {
            return t < 0 ? -SmallestThreshold : 0;
        }
        return t > 0 ? SmallestThreshold : 0;
    }
    if (t > BandLo && t < BandHi) {
        return lower ? BandLo : BandHi;
    }
    return t;
}

double StrayOf(double t) {
    return Stray * std::fabs(t);
}

double Outward(double v, bool lower) {
    const double step = std::max(Nudge * std::fabs(v), 2 * SmallestThreshold);
    return Normalise(lower ? v - step : v + step, lower);
}

// The exact order of two points whose rounded keys are too close to tell; kept out of line so
// that the sorting loops stay small.
[[gnu::noinline]] bool ExactlyBefore(const double* x, const double* y, double t, int a, int b) {
    // Identical points tie at every threshold.
    const bool same = x[a] == x[b] && y[a] == y[b];
    const int sign = same ? 0 : ExactKeyDifferenceSign(x[a], y[a], x[b], y[b], t);
    return sign < 0 || (sign == 0 && a < b);
}

// Orders points by y - t x, exactly, ties by point: rounded keys further apart than Bound decide
// at once.
struct KeyLess {
    const double* X;
    const double* Y;
    double T;
    double Bound;
    bool operator()(const Keyed& a, const Keyed& b) const {
        const double d = b.Key - a.Key;
        bool before = d > 0;
        if (std::fabs(d) <= Bound) [[unlikely]] {
            before = ExactlyBefore(X, Y, T, a.Point, b.Point);
        }
        return before;
    }
};

// The order of y - t x as t grows without bound: x descending, then y ascending, then point.
struct SteepLess {
    const double* X;
    const double* Y;
    bool operator()(const Keyed& a, const Keyed& b) const {
        if (X[a.Point] != X[b.Point]) {
            return X[a.Point] > X[b.Point];
        }
        return Y[a.Point] < Y[b.Point] || (Y[a.Point] == Y[b.Point] && a.Point < b.Point);
    }
};

// The order as t falls without bound: the points' own (x, then y) order.
struct FlatLess {
    bool operator()(const Keyed& a, const Keyed& b) const { return a.Point < b.Point; }
};

struct FormedCounts {
    long long BelowMinusOne = 0;
    long long MinusOne = 0; // dy == -dx
};

// Two doubles and two counters side by side (GCC's and Clang's vector extension): the compilers
// do not vectorise a count of compared doubles on their own.
using TwoDoubles = double __attribute__((vector_size(16)));
using TwoCounts = long long __attribute__((vector_size(16)));

// The slopes from one point to the count points after it in x order (all with greater x) into
// out, two at a time: the same operations as one at a time, so the same bits.
int FormSlopesFrom(double xi, double yi, const double* __restrict x, const double* __restrict y,
                   int count, double* __restrict out, FormedCounts& counts) {
    const TwoDoubles x0 = {xi, xi};
    const TwoDoubles y0 = {yi, yi};
    const TwoDoubles minusOne = {-1, -1};
    TwoCounts below = {0, 0};
    TwoCounts exactlyMinusOne = {0, 0};
    int j = 0;
    for (; j + 2 <= count; j += 2) {
        TwoDoubles xj;
        TwoDoubles yj;
        std::memcpy(&xj, x + j, sizeof xj);
        std::memcpy(&yj, y + j, sizeof yj);
        const TwoDoubles dx = xj - x0;
        const TwoDoubles dy = yj - y0;
        const TwoDoubles slope = dy / dx;
        std::memcpy(out + j, &slope, sizeof slope);
        // A true comparison is all ones, -1 as a count.
        below -= slope < minusOne;
        exactlyMinusOne -= dy == -dx;
    }
    counts.BelowMinusOne += below[0] + below[1];
    counts.MinusOne += exactlyMinusOne[0] + exactlyMinusOne[1];
    for (; j < count; ++j) {
        const double dx = x[j] - xi;
        const double dy = y[j] - yi;
        const double slope = dy / dx;
        out[j] = slope;
        counts.BelowMinusOne += slope < -1 ? 1 : 0;
        counts.MinusOne += dy == -dx ? 1 : 0;
    }
    return count;
}

// The i < j order of two points of the sorted set.
struct PairOf {
    int Low;
    int High;
    PairOf(int a, int b) : Low(std::min(a, b)), High(std::max(a, b)) {}
};

struct SlopeForm {
    const double* X;
    const double* Y;
    double Dx(PairOf p) const { return X[p.High] - X[p.Low]; }
    double Dy(PairOf p) const { return Y[p.High] - Y[p.Low]; }
    bool Kept(PairOf p) const { return Dy(p) != -Dx(p); }
    double Slope(PairOf p) const { return Dy(p) / Dx(p); }
};

// Forms the slopes of the pairs told into Values[0..Size), at most Cap of them (the rest only
// counted, and Overflowed set). Values is grown, never shrunk, so that in the usual case a whole
// run of pairs is written without a check per pair.
struct EnumerateSink {
    SlopeForm Form;
    std::vector<double>* Values;
    std::size_t Cap;
    std::size_t Size = 0;
    long long Pairs = 0;
    bool Overflowed = false;
    void Take(const Keyed* begin, int count, const Keyed& other) {
        Pairs += count;
        if (count == 0 || Overflowed) {
            return;
        }
        const auto needed = Size + static_cast<std::size_t>(count);
        if (needed > Cap) {
            TakeNearCap(begin, count, other);
            return;
        }
        if (needed > Values->size()) {
            Values->resize(std::max(needed, 2 * Values->size()));
        }
        double* out = Values->data() + Size;
        std::size_t kept = 0;
        for (int k = 0; k < count; ++k) {
            const PairOf pair(begin[k].Point, other.Point);
            const double dx = Form.Dx(pair);
            const double dy = Form.Dy(pair);
            out[kept] = dy / dx;
            kept += dy != -dx ? 1 : 0;
        }
        Size += kept;
    }
    void TakeNearCap(const Keyed* begin, int count, const Keyed& other) {
        for (int k = 0; k < count; ++k) {
            const PairOf pair(begin[k].Point, other.Point);
            if (!Form.Kept(pair)) {
                continue;
            }
            if (Size >= Cap) {
                Overflowed = true;
                return;
            }
            if (Size >= Values->size()) {
                Values->resize(std::max(Size + 1, 2 * Values->size()));
            }
            (*Values)[Size++] = Form.Slope(pair);
        }
    }
};

// Samples the pairs at positions Position, Position + gap, ... of the order they are met in.
template <class Gap> struct SampleSink {
    SlopeForm Form;
    std::vector<double>* Values;
    Gap NextGap;
    double Position = 0;
    long long Pairs = 0;
    void Take(const Keyed* begin, int count, const Keyed& other) {
        const long long first = Pairs;
        Pairs += count;
        while (Position < static_cast<double>(Pairs)) {
            const auto at = static_cast<long long>(Position) - first;
            const PairOf pair(begin[at].Point, other.Point);
            if (Form.Kept(pair)) {
                Values->push_back(Form.Slope(pair));
            }
            Position += NextGap();
        }
    }
};

} // namespace

void PairSlopes::Reserve(int n) {
    const auto size = static_cast<std::size_t>(std::max(n, 0));
    if (!m_samples.empty() && m_x.size() >= size) {
        return;
    }
    m_points.resize(size);
    m_x.resize(size);
    m_y.resize(size);
    m_order.resize(size);
    m_spare.resize(size);
    const std::size_t cap =
        static_cast<std::size_t>(m_options.BracketPerPoint) * size + m_options.BracketBase;
    const std::size_t pairs = size * (size > 0 ? size - 1 : 0) / 2;
    const auto direct = static_cast<std::size_t>(std::max(m_options.DirectPairs, 0LL));
    m_values.resize(std::max(m_values.size(), cap));
    // Sized once: the direct path writes its slopes in place, without a check per slope.
    m_formed.resize(std::max(m_formed.size(), std::min(pairs, direct)));
    m_near.resize(m_formed.size());
    // Every depth has its sample and saved order from the start, so that a reference to one stays
    // valid while the brackets below it are solved; the first few (all that a set normally needs)
    // are sized.
    m_samples.resize(MaxDepth + 1);
    m_saved.resize(MaxDepth + 1);
    for (std::size_t depth = 0; depth < 4; ++depth) {
        m_samples[depth].reserve(
            3 * (static_cast<std::size_t>(m_options.SamplePerPoint) * size + m_options.SampleBase));
        m_saved[depth].Order.reserve(size);
    }
}

void PairSlopes::Load(const double* x, const double* y, int n) {
    Reserve(n);
    m_n = n;
    for (int i = 0; i < n; ++i) {
        m_points[i] = {x[i], y[i]};
    }
    std::sort(m_points.begin(), m_points.begin() + n, [](const Point& a, const Point& b) {
        return a.X < b.X || (a.X == b.X && a.Y < b.Y);
    });
    m_largestX = 0;
    m_largestY = 0;
    for (int i = 0; i < n; ++i) {
        m_x[i] = m_points[i].X;
        m_y[i] = m_points[i].Y;
        m_largestX = std::max(m_largestX, std::fabs(m_x[i]));
        m_largestY = std::max(m_largestY, std::fabs(m_y[i]));
    }

    // Pairs with equal x: identical points give no slope, the others are vertical.
    long long sameX = 0;
    long long identical = 0;
    for (int i = 0; i < n;) {
        int j = i;
        while (j < n && m_x[j] == m_x[i]) {
            ++j;
        }
        sameX += static_cast<long long>(j - i) * (j - i - 1) / 2;
        for (int k = i; k < j;) {
            int l = k;
            while (l < j && m_y[l] == m_y[k]) {
                ++l;
            }
            identical += static_cast<long long>(l - k) * (l - k - 1) / 2;
            k = l;
        }
        i = j;
    }
    m_positivePairs = static_cast<long long>(n) * (n - 1) / 2 - sameX;
    m_vertical = sameX - identical;
    m_random = 0x243F6A8885A308D3ULL;
    m_excluded = 0;
    m_belowMinusOne = 0;
    for (int i = 0; i < n; ++i) {
        m_order[i] = {0, i};
    }
    m_at = -Infinity;
    m_rawBelow = 0;
    if (m_positivePairs <= m_options.DirectPairs) {
        FormEverySlope();
    } else {
        CountBelowMinusOne();
    }
    m_count = PositiveCount() + m_vertical;
}

void PairSlopes::FormEverySlope() {
    // Every pair with distinct x, slopes of exactly -1 included: dy == -dx makes dy / dx exactly
    // -1, so they sit together after the K slopes below -1 and SelectFormed steps over them.
    const double* x = m_x.data();
    const double* y = m_y.data();
    double* out = m_formed.data();
    FormedCounts counts;
    int sameXEnd = 0; // the first point with x above the current one's (points are in x order)
    for (int i = 0; i < m_n; ++i) {
        sameXEnd = std::max(sameXEnd, i + 1);
        while (sameXEnd < m_n && x[sameXEnd] == x[i]) {
            ++sameXEnd;
        }
        out += FormSlopesFrom(x[i], y[i], x + sameXEnd, y + sameXEnd, m_n - sameXEnd, out, counts);
    }
    m_belowMinusOne = counts.BelowMinusOne;
    m_excluded = counts.MinusOne;
}

void PairSlopes::CountBelowMinusOne() {
    // Below the band around -1 the exact count decides; the pairs in the band (those with
    // nearly equal keys at its lower end, so neighbours in that order) are formed one by one.
    // A few random pairs tell how many lie below, which chooses the sort.
    const SlopeForm sampled{m_x.data(), m_y.data()};
    int steep = 0;
    for (int k = 0; k < ProbePairs; ++k) {
        const auto [a, b] = RandomPair();
        const PairOf pair(a, b);
        steep += sampled.Dx(pair) > 0 && sampled.Slope(pair) < -1 ? 1 : 0;
    }
    MoveTo(BandLo, static_cast<double>(m_positivePairs) * steep / ProbePairs);
    long long below = m_rawBelow;
    const double range = m_n > 0 ? m_x[m_n - 1] - m_x[0] : 0;
    const double window = MinusOneWindow * range + 2 * KeyErrorFactor * (m_largestY + m_largestX);
    const SlopeForm form{m_x.data(), m_y.data()};
    for (int i = 0; i < m_n; ++i) {
        for (int j = i + 1; j < m_n && m_order[j].Key - m_order[i].Key <= window; ++j) {
            const PairOf pair(m_order[i].Point, m_order[j].Point);
            // The later point in x comes first exactly when the slope is below the band.
            if (form.Dx(pair) == 0 || m_order[i].Point == pair.High) {
                continue;
            }
            if (!form.Kept(pair)) {
                ++m_excluded;
            } else if (form.Slope(pair) < -1) {
                ++below;
            }
        }
    }
    m_belowMinusOne = below;
}

double PairSlopes::FillKeys(double t) {
    for (int i = 0; i < m_n; ++i) {
        const int p = m_order[i].Point;
        m_order[i].Key = m_y[p] - t * m_x[p];
    }
    return 2 * KeyErrorFactor * (m_largestY + std::fabs(t) * m_largestX);
}

template <class Sink> void PairSlopes::MoveTo(double t, Sink& sink, double expected) {
    if (t == m_at) {
        return;
    }
    if (t == -Infinity) {
        AdaptiveSort(m_order.data(), m_spare.data(), m_n, FlatLess{}, sink, expected);
    } else if (t == Infinity) {
        AdaptiveSort(m_order.data(), m_spare.data(), m_n, SteepLess{m_x.data(), m_y.data()}, sink,
                     expected);
    } else {
        const double bound = FillKeys(t);
        AdaptiveSort(m_order.data(), m_spare.data(), m_n, KeyLess{m_x.data(), m_y.data(), t, bound},
                     sink, expected);
    }
    m_rawBelow += t > m_at ? sink.Pairs : -sink.Pairs;
    m_at = t;
}

void PairSlopes::MoveTo(double t, double expected) {
    CountSink sink;
    MoveTo(t, sink, expected);
}

long long PairSlopes::KeptBelow(double t, long long rawBelow) const {
    return rawBelow - (t > -1 ? m_excluded : 0);
}

std::pair<int, int> PairSlopes::RandomPair() {
    const std::uint64_t r = NextRandom();
    const auto n = static_cast<std::uint64_t>(m_n);
    const auto a = static_cast<int>((r & 0xFFFFFFFFULL) % n);
    const auto b = static_cast<int>((r >> 32) % (n - 1));
    return {a, b < a ? b : b + 1};
}

std::uint64_t PairSlopes::NextRandom() {
    // splitmix64 from a fixed start, so that a set's timing never varies from run to run.
    std::uint64_t z = (m_random += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

double PairSlopes::NextGap(double probability) {
    // Gaps spread evenly between half and one and a half times the mean 1 / probability: cheaper
    // than geometric gaps, and the sample only steers how narrow the brackets are.
    const double u = static_cast<double>(NextRandom() >> 11) * 0x1p-53;
    return (0.5 + u) / probability;
}

void PairSlopes::Select(const long long* ranks, int count, double* values) {
    const long long positive = PositiveCount();
    int inside = 0;
    while (inside < count && ranks[inside] <= positive) {
        ++inside;
    }
    for (int k = inside; k < count; ++k) {
        values[k] = Infinity;
    }
    if (inside == 0) {
        return;
    }
    long long local[16];
    double found[16];
    for (int first = 0; first < inside; first += 16) {
        const int chunk = std::min(16, inside - first);
        std::copy(ranks + first, ranks + first + chunk, local);
        if (m_positivePairs <= m_options.DirectPairs) {
            SelectFormed(local, chunk, found);
        } else {
            SelectPositive(local, chunk, found);
        }
        std::copy(found, found + chunk, values + first);
    }
}

void PairSlopes::SelectFormed(const long long* ranks, int count, double* values) {
    // At most 16 ranks. The formed slopes hold those of exactly -1 too, right after the K below
    // -1: ranks above K
    // step over them.
    long long formedRanks[16];
    for (int k = 0; k < count; ++k) {
        formedRanks[k] = ranks[k] + (ranks[k] > m_belowMinusOne ? m_excluded : 0);
    }
    // The values between two order statistics of a small sample that should enclose the ranks
    // are set apart in one pass and the ranks selected among them; when the sample misled, among
    // all the values.
    double* formed = m_formed.data();
    const auto size = static_cast<int>(m_positivePairs);
    constexpr int SampleSize = 256;
    if (size < 16 * SampleSize) {
        SelectAscending(formed, size, 0, formedRanks, count, values);
        return;
    }
    double sample[SampleSize];
    for (int k = 0; k < SampleSize; ++k) {
        sample[k] = formed[static_cast<long long>(k) * size / SampleSize];
    }
    const auto position = [&](long long rank, double margin) {
        const double fraction = static_cast<double>(rank) / size;
        const double sd = std::sqrt(SampleSize * fraction * (1 - fraction)) + 1;
        return static_cast<int>(std::floor(SampleSize * fraction + margin * sd));
    };
    const int lo = std::max(position(formedRanks[0] - 1, -Margins[0]) - 1, -1);
    const int hi = std::min(position(formedRanks[count - 1], Margins[0]) + 1, SampleSize);
    int wanted[2] = {lo, hi};
    const int first = lo < 0 ? 1 : 0;
    const int last = hi < SampleSize ? 2 : 1;
    if (first < last) {
        SelectPositions(sample, 0, SampleSize, wanted + first, last - first);
    }
    const double low = lo >= 0 ? sample[lo] : -Infinity;
    const double high = hi < SampleSize ? sample[hi] : Infinity;
    double* near = m_near.data();
    long long below = 0;
    int kept = 0;
    for (int k = 0; k < size; ++k) {
        const double v = formed[k];
        below += v < low ? 1 : 0;
        near[kept] = v;
        kept += v >= low && v <= high ? 1 : 0;
    }
    if (formedRanks[0] > below && formedRanks[count - 1] <= below + kept) {
        SelectAscending(near, kept, below, formedRanks, count, values);
    } else {
        SelectAscending(formed, size, 0, formedRanks, count, values);
    }
}

void PairSlopes::SelectPositive(long long* ranks, int count, double* values) {
    // Ranks above the slopes below -1 (all that Passing-Bablok asks) start from the order at the
    // band's lower end that the count of those slopes left.
    MoveTo(BandLo, 0);
    const long long keptBelowBand = KeptBelow(BandLo, m_rawBelow);
    if (ranks[0] > keptBelowBand) {
        // The first sample is of random pairs, which needs no sort.
        const Bracket above{BandLo, Infinity, keptBelowBand};
        const auto population = static_cast<double>(PositiveCount() - keptBelowBand);
        const auto target =
            static_cast<long long>(m_options.SamplePerPoint) * m_n + m_options.SampleBase;
        std::vector<double>& sample = m_samples[0];
        sample.clear();
        const SlopeForm form{m_x.data(), m_y.data()};
        for (long long tries = 0;
             tries < 4 * target + 1024 && static_cast<long long>(sample.size()) < target; ++tries) {
            const auto [a, b] = RandomPair();
            const PairOf pair(a, b);
            if (form.Dx(pair) > 0 && form.Kept(pair) && form.Slope(pair) >= -1) {
                sample.push_back(form.Slope(pair));
            }
        }
        SavedOrder& saved = m_saved[0];
        saved.Order.assign(m_order.begin(), m_order.begin() + m_n);
        saved.At = m_at;
        saved.RawBelow = m_rawBelow;
        const double probability = static_cast<double>(sample.size()) / std::max(population, 1.0);
        if (sample.size() > 0 && probability < 1 &&
            SolveFromSample(above, ranks, count, values, probability, 0,
                            static_cast<long long>(population), true)) {
            return;
        }
        // The random pairs misled: sampling by a pass, with nothing wider left to fall back on.
        MoveTo(BandLo, 0);
        Solve(above, ranks, count, values, population, 0);
        return;
    }
    MoveTo(-Infinity, static_cast<double>(keptBelowBand));
    const Bracket all{-Infinity, Infinity, 0};
    Solve(all, ranks, count, values, static_cast<double>(PositiveCount()), 0);
}

bool PairSlopes::Solve(const Bracket& bracket, long long* ranks, int count, double* values,
                       double expected, int depth) {
    const auto cap =
        static_cast<std::size_t>(m_options.BracketPerPoint) * m_n + m_options.BracketBase;
    const bool whole = depth >= MaxDepth;
    const bool minusOneInside = bracket.Lo < -1 && bracket.Hi > -1;
    const auto contains = [&](long long pairs) {
        const long long kept = pairs - (minusOneInside ? m_excluded : 0);
        return ranks[0] > bracket.KeptBelowLo && ranks[count - 1] <= bracket.KeptBelowLo + kept;
    };
    MoveTo(bracket.Lo, 0);
    if (expected <= static_cast<double>(cap) || whole) {
        EnumerateSink sink{{m_x.data(), m_y.data()},
                           &m_values,
                           whole ? std::numeric_limits<std::size_t>::max() : cap};
        MoveTo(bracket.Hi, sink, expected);
        if (!contains(sink.Pairs)) {
            return false;
        }
        if (!sink.Overflowed) {
            SelectAscending(m_values.data(), static_cast<int>(sink.Size), bracket.KeptBelowLo,
                            ranks, count, values);
            for (int k = 0; k < count; ++k) {
                const bool clearOfLo =
                    std::isinf(bracket.Lo) || values[k] >= bracket.Lo + StrayOf(bracket.Lo);
                const bool clearOfHi =
                    std::isinf(bracket.Hi) || values[k] <= bracket.Hi - StrayOf(bracket.Hi);
                if (!clearOfLo || !clearOfHi) {
                    return false;
                }
            }
            return true;
        }
        expected = static_cast<double>(sink.Pairs);
        MoveTo(bracket.Lo, expected);
    }
    // The order at the lower end is kept: the brackets below often start nearer to it.
    SavedOrder& saved = m_saved[static_cast<std::size_t>(depth)];
    saved.Order.assign(m_order.begin(), m_order.begin() + m_n);
    saved.At = m_at;
    saved.RawBelow = m_rawBelow;

    const double target =
        static_cast<double>(m_options.SamplePerPoint) * m_n + m_options.SampleBase;
    const double probability = std::min(1.0, target / std::max(expected, 1.0));
    std::vector<double>& sample = m_samples[static_cast<std::size_t>(depth)];
    sample.clear();
    const auto gap = [this, probability] { return NextGap(probability); };
    SampleSink<decltype(gap)> sink{{m_x.data(), m_y.data()}, &sample, gap};
    sink.Position = NextGap(probability) - 0.5 / probability;
    MoveTo(bracket.Hi, sink, expected);
    if (!contains(sink.Pairs)) {
        return false;
    }
    return SolveFromSample(bracket, ranks, count, values, probability, depth, sink.Pairs,
                           depth > 0);
}

bool PairSlopes::SolveFromSample(const Bracket& bracket, long long* ranks, int count,
                                 double* values, double probability, int depth,
                                 long long bracketPairs, bool mayFail) {
    std::vector<double>& sample = m_samples[static_cast<std::size_t>(depth)];
    const SavedOrder& saved = m_saved[static_cast<std::size_t>(depth)];
    const auto size = static_cast<long long>(sample.size());
    // Sample positions that should bound a rank: below it and above it.
    const auto bounds = [&](int k, double margin) {
        const double rel = static_cast<double>(ranks[k] - bracket.KeptBelowLo);
        const double mean = rel * probability;
        const double sd = std::sqrt(mean * (1 - probability)) + 1;
        return std::pair<long long, long long>{
            static_cast<long long>(std::floor(mean - margin * sd)) - 1,
            static_cast<long long>(std::ceil(mean + margin * sd))};
    };
    // Ranks whose bounds overlap share one bracket: the ranks [first, last) and their bounds.
    struct Cluster {
        int First;
        int Last;
        long long Lo;
        long long Hi;
    };
    const auto cluster = [&](int first, double margin) {
        auto [lo, hi] = bounds(first, margin);
        int last = first + 1;
        while (last < count && bounds(last, margin).first <= hi) {
            hi = std::max(hi, bounds(last, margin).second);
            ++last;
        }
        return Cluster{first, last, lo, hi};
    };
    // The sample values at the bounds of the first margin, selected in one sweep.
    int wanted[2 * 16] = {};
    int wantedCount = 0;
    for (int first = 0; first < count;) {
        const Cluster c = cluster(first, Margins[0]);
        for (const long long index : {c.Lo, c.Hi}) {
            if (index >= 0 && index < size) {
                wanted[wantedCount++] = static_cast<int>(index);
            }
        }
        first = c.Last;
    }
    std::sort(wanted, wanted + wantedCount);
    SelectPositions(sample.data(), 0, static_cast<int>(size), wanted, wantedCount);
    bool selected = true;
    const auto sampleAt = [&](long long index) {
        if (!selected) {
            std::nth_element(sample.begin(), sample.begin() + index, sample.end());
        }
        return sample[static_cast<std::size_t>(index)];
    };
    // The sampled slopes between two thresholds: how far the order has to move.
    const auto sampledBetween = [&](double a, double b) {
        const double lo = std::min(a, b);
        const double hi = std::max(a, b);
        return std::count_if(sample.begin(), sample.end(),
                             [lo, hi](double v) { return v >= lo && v < hi; });
    };
    const auto restore = [&] {
        std::copy(saved.Order.begin(), saved.Order.end(), m_order.begin());
        m_at = saved.At;
        m_rawBelow = saved.RawBelow;
    };

    for (int first = 0; first < count;) {
        bool solved = false;
        Cluster c{first, first + 1, 0, 0};
        for (const double margin : Margins) {
            selected = margin == Margins[0];
            c = cluster(first, margin);
            const double tA =
                std::max(c.Lo < 0 ? bracket.Lo : Outward(sampleAt(c.Lo), true), bracket.Lo);
            const double tB =
                std::min(c.Hi >= size ? bracket.Hi : Outward(sampleAt(c.Hi), false), bracket.Hi);
            if (!(tA < tB) || (tA == bracket.Lo && tB == bracket.Hi)) {
                continue;
            }
            const auto fromLo = static_cast<double>(sampledBetween(bracket.Lo, tA));
            const auto fromHere = static_cast<double>(sampledBetween(m_at, tA));
            if (fromLo < fromHere) {
                restore();
            }
            MoveTo(tA, std::min(fromLo, fromHere) / probability);
            const Bracket narrow{tA, tB, KeptBelow(tA, m_rawBelow)};
            const double expected =
                static_cast<double>(std::min(c.Hi, size) - std::max(c.Lo, -1LL) + 1) / probability;
            if (Solve(narrow, ranks + first, c.Last - first, values + first, expected, depth + 1)) {
                solved = true;
                break;
            }
        }
        if (!solved) {
            // Every narrower bracket failed: this one is formed whole for these ranks, unless it
            // is too wide for that and the caller has a wider one to try.
            const auto cap =
                static_cast<long long>(m_options.BracketPerPoint) * m_n + m_options.BracketBase;
            restore();
            if ((mayFail && bracketPairs > WholeBrackets * cap) ||
                !Solve(bracket, ranks + first, c.Last - first, values + first, 0, MaxDepth)) {
                return false;
            }
        }
        first = c.Last;
    }
    return true;
}

} // namespace kvor
