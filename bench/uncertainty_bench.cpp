// The 90 % intervals of --uncertainty: 2,000 replicates of a 7-zone test,
// on one thread and on the machine's, and 100 three-set tests; beside them
// the same replicates each through the whole reduction of the changed
// readings, one thread, as they were made before the reduction built for
// repetition.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "analysis/replicates.h"
#include "analysis/uncertainty.h"
#include "app/bessel.h"
#include "core/session.h"

namespace {

// A 10-inch f/5 paraboloid with a turned edge, seven zones, a fixed source,
// three sets of readings that scatter by about 0.05 mm; `n` varies them.
std::unique_ptr<Session> Test(int n) {
  auto t = std::make_unique<Session>();
  ComputeBessel(t->reduction);
  t->test.Nmask = 7;
  t->test.Mtype2 = 1;
  t->test.Unit = 0;
  t->test.Moving = 0;
  t->test.RoC = 2540;
  t->test.Diam = 254;
  t->test.Def = -1;
  t->test.NKE = 3;
  for (int z = 1; z <= 7; z++) {
    double r1 = 127 * std::sqrt((z - 1) / 7.0), r2 = 127 * std::sqrt(z / 7.0);
    t->test.Mask[z][0] = r1;
    t->test.Mask[z][1] = r2;
    double x = (r1 + r2) / 2;
    double y = 10 + x * x / 2540 + (x > 110 ? 0.3 * (x - 110) / 17 : 0);
    for (int k = 0; k < 3; k++) t->test.KEdata[z][k] = y + 0.05 * std::sin(1.7 * z + 2.3 * k + 0.9 * n);
  }
  return t;
}

void BM_Uncertainty7Zones(benchmark::State& state) {
  auto t = Test(0);
  UncertaintyRequest request;
  request.threads = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(EstimateUncertainty(t->test, t->reduction, request).wrms90.low);
  state.counters["replicates"] = request.draws;
}
BENCHMARK(BM_Uncertainty7Zones)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Uncertainty100Tests(benchmark::State& state) {
  std::vector<std::unique_ptr<Session>> tests;
  for (int n = 0; n < 100; n++) tests.push_back(Test(n));
  UncertaintyRequest request;
  for (auto _ : state)
    for (auto& t : tests) benchmark::DoNotOptimize(EstimateUncertainty(t->test, t->reduction, request).wrms90.low);
  state.counters["tests"] = 100;
}
BENCHMARK(BM_Uncertainty100Tests)->Unit(benchmark::kMillisecond)->UseRealTime();

// 2,000 replicates of test t, each the whole reduction of its mean readings
// changed by a fixed pattern of about 0.03 mm.
double FullReductionReplicates(const Session& t, Reduction& r) {
  constexpr int Draws = 2000;
  TestDescription mean = t.test;
  mean.NKE = 1;
  for (int z = 1; z <= mean.Nmask; z++) {
    double sum = 0;
    for (int k = 0; k < t.test.NKE; k++) sum += t.test.KEdata[z][k];
    mean.KEdata[z][0] = sum / t.test.NKE;
  }
  TestDescription changed = mean;
  double total = 0;
  for (int i = 0; i < Draws; i++) {
    for (int z = 1; z <= mean.Nmask; z++) changed.KEdata[z][0] = mean.KEdata[z][0] + 0.03 * std::sin(0.7 * i + z);
    Figures f;
    ReduceTest(changed, r, FocusChoice{}, &f);
    total += FiguresOf(r).wrms;
  }
  return total;
}

void BM_Replicates7ZonesFullReduction(benchmark::State& state) {
  auto t = Test(0);
  auto r = std::make_unique<Reduction>(t->reduction);
  for (auto _ : state) benchmark::DoNotOptimize(FullReductionReplicates(*t, *r));
  state.counters["replicates"] = 2000;
}
BENCHMARK(BM_Replicates7ZonesFullReduction)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Replicates100TestsFullReduction(benchmark::State& state) {
  std::vector<std::unique_ptr<Session>> tests;
  for (int n = 0; n < 100; n++) tests.push_back(Test(n));
  auto r = std::make_unique<Reduction>(tests[0]->reduction);
  for (auto _ : state)
    for (auto& t : tests) benchmark::DoNotOptimize(FullReductionReplicates(*t, *r));
  state.counters["tests"] = 100;
}
BENCHMARK(BM_Replicates100TestsFullReduction)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
