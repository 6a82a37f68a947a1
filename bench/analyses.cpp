#include "engine/Analysis.h"
#include "engine/DataSetPairs.h"
#include "engine/RunWorkspace.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <random>
#include <utility>
#include <vector>

// CPU time of one data set through each analysis, as a comparison study would fit it: methods
// that agree (slope 1.02, intercept 0.5) with 4 % and 5 % CVs over 10..100, values with three
// significant digits. Run with --benchmark_repetitions=5 and read the medians.

namespace {

constexpr int SetsInPool = 16;

struct Pool {
    std::unique_ptr<kvor::RunWorkspace> Ws = std::make_unique<kvor::RunWorkspace>();
    std::vector<kvor::DataSet> Sets;
};

double ThreeDigits(double v) {
    const double scale = v < 100 ? 10 : 1;
    return std::round(v * scale) / scale;
}

std::unique_ptr<Pool> MakePool(int n) {
    auto pool = std::make_unique<Pool>();
    std::mt19937_64 g(static_cast<unsigned>(n));
    std::normal_distribution<double> normal;
    std::uniform_real_distribution<double> uniform(10, 100);
    pool->Sets.resize(SetsInPool);
    std::vector<double> x(n);
    std::vector<double> y(n);
    for (kvor::DataSet& set : pool->Sets) {
        for (int i = 0; i < n; ++i) {
            const double level = uniform(g);
            x[i] = ThreeDigits(level * (1 + 0.04 * normal(g)));
            y[i] = ThreeDigits((0.5 + 1.02 * level) * (1 + 0.05 * normal(g)));
        }
        kvor::LoadPairs(x.data(), y.data(), n, set);
    }
    return pool;
}

void Analyse(benchmark::State& state, kvor::AnalysisKind kind, Pool& pool) {
    kvor::AnalysisRequest request;
    request.Kind = kind;
    request.Ratio = 0.8;
    request.Test = kvor::TestPoint{1, 0};
    int s = 0;
    for (auto _ : state) {
        // The set is swapped in and out, not copied.
        std::swap(pool.Ws->DataSet, pool.Sets[s]);
        const kvor::AnalysisResult r = kvor::Analyse(request, *pool.Ws);
        std::swap(pool.Ws->DataSet, pool.Sets[s]);
        s = (s + 1) % SetsInPool;
        benchmark::DoNotOptimize(r);
    }
}

void Analyse(benchmark::State& state, kvor::AnalysisKind kind) {
    const auto pool = MakePool(static_cast<int>(state.range(0)));
    Analyse(state, kind, *pool);
}

void BM_PassingBablok(benchmark::State& state) {
    Analyse(state, kvor::AnalysisKind::PassingBablok);
}

void BM_DemingRatioJackknife(benchmark::State& state) {
    Analyse(state, kvor::AnalysisKind::DemingRatio);
}

void BM_WeightedDemingJackknife(benchmark::State& state) {
    Analyse(state, kvor::AnalysisKind::WeightedDeming);
}

// The same Passing-Bablok fit with every slope formed and the ranks selected among them: the
// brute force the slope selection replaces.
void BM_PassingBablokEverySlope(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto pool = MakePool(n);
    kvor::PairSlopes::Options everySlope;
    everySlope.DirectPairs = static_cast<long long>(n) * n;
    pool->Ws->Analysis.Slopes = kvor::PairSlopes(everySlope);
    Analyse(state, kvor::AnalysisKind::PassingBablok, *pool);
}

} // namespace

BENCHMARK(BM_PassingBablok)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PassingBablokEverySlope)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DemingRatioJackknife)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WeightedDemingJackknife)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond);
