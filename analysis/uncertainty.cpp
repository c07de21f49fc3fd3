#include "analysis/uncertainty.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "analysis/mask.h"

namespace {


// Uniform and normal draws written out, so that they do not depend on the
// standard library's distributions, whose outputs are not specified.
struct Draws {
  std::mt19937_64 engine;

  explicit Draws(std::uint64_t seed) : engine(seed) {}

  // 0..n-1, each equally likely: draws at or above the largest multiple of n
  // are thrown away.
  int index(int n) {
    const std::uint64_t range = static_cast<std::uint64_t>(n);
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
    std::uint64_t x;
    do x = engine();
    while (x >= limit);
    return static_cast<int>(x % range);
  }

  // [0, 1) in steps of 2^-53.
  double unit() { return static_cast<double>(engine() >> 11) * 0x1p-53; }

  // A standard normal deviate (Box and Muller, the cosine branch).
  double normal() {
    double u1 = 1.0 - unit();  // (0, 1]: the logarithm stays finite
    double u2 = unit();
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * 3.14159265358979323846 * u2);
  }
};

int SetsOf(const TestDescription& d) { return std::clamp(d.NKE, 1, MaxSets); }

// The figures of the test `d` reduced as the request asks.
KeyFigures Reduced(const TestDescription& d, Reduction& r, const UncertaintyRequest& request) {
  Figures f;
  ReduceTest(d, r, request.focus, &f);
  return FiguresOf(r);
}

Spread SpreadOf(const std::vector<double>& v) {
  Spread s;
  double sum = 0;
  for (double x : v) sum += x;
  s.mean = sum / static_cast<double>(v.size());
  double sq = 0;
  for (double x : v) sq += (x - s.mean) * (x - s.mean);
  s.sd = std::sqrt(sq / static_cast<double>(v.size() - 1));
  s.min = *std::min_element(v.begin(), v.end());
  s.max = *std::max_element(v.begin(), v.end());
  return s;
}

Interval CentralNinety(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::size_t n = v.size();
  std::size_t high = std::max<std::size_t>(n * 95 / 100, 1) - 1;
  return {v[std::min(n * 5 / 100, high)], v[high]};
}

template <class Field>
std::vector<double> Column(const std::vector<KeyFigures>& rows, Field field) {
  std::vector<double> v;
  v.reserve(rows.size());
  for (const KeyFigures& r : rows) v.push_back(r.*field);
  return v;
}

void BootstrapDraw(TestDescription& work, const TestDescription& test, Draws& draws) {
  int sets = SetsOf(test);
  for (int z = 1; z <= ZoneCount(test); z++)
    for (int k = 0; k < sets; k++) work.KEdata[z][k] = test.KEdata[z][draws.index(sets)];
}

void NoiseDraw(TestDescription& work, const TestDescription& test, Draws& draws, double sd) {
  for (int z = 1; z <= ZoneCount(test); z++)
    for (int k = 0; k < SetsOf(test); k++) work.KEdata[z][k] = test.KEdata[z][k] + sd * draws.normal();
}

}  // namespace

KeyFigures FiguresOf(const Reduction& r) { return {r.WRMS, PeakToValleyWaves(r), r.Strehl}; }

void KeepOneSet(TestDescription& d, int k) {
  for (int z = 1; z <= MaxZones; z++) d.KEdata[z][0] = d.KEdata[z][k];
  d.NKE = 1;
}

Uncertainty EstimateUncertainty(const TestDescription& test, const Reduction& tables,
                                const UncertaintyRequest& request) {
  Uncertainty u;
  u.sets = SetsOf(test);
  auto r = std::make_unique<Reduction>(tables);
  TestDescription work = test;
  u.all = Reduced(work, *r, request);

  if (u.sets > 1) {
    for (int k = 0; k < u.sets; k++) {
      work = test;
      KeepOneSet(work, k);
      u.per_set.push_back(Reduced(work, *r, request));
    }
    u.wrms = SpreadOf(Column(u.per_set, &KeyFigures::wrms));
    u.pv = SpreadOf(Column(u.per_set, &KeyFigures::pv));
    u.strehl = SpreadOf(Column(u.per_set, &KeyFigures::strehl));
  }

  if (request.noise_mm > 0) u.resampling = Resampling::Noise;
  else if (u.sets > 1) u.resampling = Resampling::Bootstrap;
  if (u.resampling == Resampling::None || request.draws < 1) return u;

  double sd = test.Unit != 0 ? request.noise_mm / MmPerInch : request.noise_mm;
  Draws draws(request.seed);
  std::vector<KeyFigures> drawn;
  drawn.reserve(static_cast<std::size_t>(request.draws));
  work = test;
  for (int i = 0; i < request.draws; i++) {
    if (u.resampling == Resampling::Noise) NoiseDraw(work, test, draws, sd);
    else BootstrapDraw(work, test, draws);
    drawn.push_back(Reduced(work, *r, request));
  }
  u.draws = request.draws;
  u.noise_mm = u.resampling == Resampling::Noise ? request.noise_mm : 0;
  u.seed = request.seed;
  u.wrms90 = CentralNinety(Column(drawn, &KeyFigures::wrms));
  u.pv90 = CentralNinety(Column(drawn, &KeyFigures::pv));
  u.strehl90 = CentralNinety(Column(drawn, &KeyFigures::strehl));
  return u;
}
