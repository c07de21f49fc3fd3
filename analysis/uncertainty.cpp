#include "analysis/uncertainty.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "analysis/mask.h"
#include "analysis/parallel.h"

namespace {

// Uniform, normal and chi-square draws written out, so that they do not
// depend on the standard library's distributions, whose outputs are not
// specified (the engine's are).
class Draws {
 public:
  explicit Draws(std::uint64_t seed) : engine_(seed) {}

  // [0, 1) in steps of 2^-53.
  double unit() { return static_cast<double>(engine_() >> 11) * 0x1p-53; }

  // A standard normal deviate (Box and Muller, both branches in turn).
  double normal() {
    if (spare_) {
      spare_ = false;
      return second_;
    }
    double u1 = 1.0 - unit();  // (0, 1]: the logarithm stays finite
    double u2 = unit();
    double radius = std::sqrt(-2.0 * std::log(u1)), angle = 2.0 * 3.14159265358979323846 * u2;
    second_ = radius * std::sin(angle);
    spare_ = true;
    return radius * std::cos(angle);
  }

  // A chi-square deviate of nu >= 2 degrees of freedom: twice a gamma
  // deviate of shape nu / 2 >= 1 (Marsaglia and Tsang's squeeze).
  double chi_square(int nu) {
    double d = nu / 2.0 - 1.0 / 3.0, c = 1 / std::sqrt(9 * d);
    for (;;) {
      double x = normal(), v = 1 + c * x;
      if (v <= 0) continue;
      v = v * v * v;
      double u = unit();
      if (u < 1 - 0.0331 * (x * x) * (x * x)) return 2 * d * v;
      if (u > 0 && std::log(u) < 0.5 * x * x + d * (1 - v + std::log(v))) return 2 * d * v;
    }
  }

 private:
  std::mt19937_64 engine_;
  bool spare_ = false;
  double second_ = 0;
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

template <class Field>
std::vector<double> Column(const std::vector<KeyFigures>& rows, Field field) {
  std::vector<double> v;
  v.reserve(rows.size());
  for (const KeyFigures& r : rows) v.push_back(r.*field);
  return v;
}

// A figure on the scale where reading noise adds: the square of an error,
// minus the logarithm of a Strehl ratio.  Both are 0 for a perfect mirror.
struct Scale {
  double (*to)(double);
  double (*from)(double);
  bool falling;  // the figure falls as the scaled value rises
};
const Scale Squared = {[](double x) { return x * x; }, [](double u) { return std::sqrt(u); }, false};
const Scale LogStrehl = {[](double s) { return -std::log(s); }, [](double v) { return std::exp(-v); },
                         true};

// The bias-corrected interval of one figure: measured value m, replicates v.
Interval HonestInterval(double m, const std::vector<double>& replicates, const Scale& scale) {
  std::vector<double> u;
  u.reserve(replicates.size());
  double sum = 0;
  for (double x : replicates) {
    u.push_back(scale.to(x));
    sum += u.back();
  }
  double bias = sum / static_cast<double>(u.size()) - scale.to(m);
  std::sort(u.begin(), u.end());
  std::size_t n = u.size();
  std::size_t high = std::max<std::size_t>(n * 95 / 100, 1) - 1;
  double lo = std::max(0.0, u[std::min(n * 5 / 100, high)] - 2 * bias);
  double hi = std::max(0.0, u[high] - 2 * bias);
  if (scale.falling) return {scale.from(hi), scale.from(lo)};
  return {scale.from(lo), scale.from(hi)};
}

// The changes of the zones' mean readings of every replicate, drawn in
// order, zones consecutive: sigma in the test's unit given, or (given <= 0)
// drawn from the pooled estimate s of nu degrees of freedom.
std::vector<double> DrawChanges(int draws, int zones, int sets, double given, PooledNoise pooled,
                                std::uint64_t seed) {
  Draws d(seed);
  std::vector<double> changes(static_cast<std::size_t>(draws) * zones);
  double per_mean = 1 / std::sqrt(static_cast<double>(sets));
  for (int i = 0; i < draws; i++) {
    double sigma = given > 0 ? given : pooled.sd * std::sqrt(pooled.nu / d.chi_square(pooled.nu));
    for (int z = 0; z < zones; z++)
      changes[static_cast<std::size_t>(i) * zones + z] = sigma * per_mean * d.normal();
  }
  return changes;
}

}  // namespace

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

  PooledNoise pooled = PooledReadingNoise(test);
  double mm = LengthMm(test, 1.0);
  u.pooled_sd_mm = pooled.sd * mm;
  u.degrees_of_freedom = pooled.nu;
  if (request.noise_mm > 0) u.noise = NoiseSource::Given;
  else if (pooled.nu > 0) u.noise = NoiseSource::Pooled;
  if (u.noise == NoiseSource::None || request.draws < 1) return u;

  ReplicateReduction replicate(test, tables, request.focus);
  int zones = replicate.zones();
  double given = u.noise == NoiseSource::Given ? request.noise_mm / mm : 0;
  std::vector<double> changes = DrawChanges(request.draws, zones, u.sets, given, pooled, request.seed);
  std::vector<KeyFigures> drawn(static_cast<std::size_t>(request.draws));
  ForEachRun(request.draws, request.threads, [&](int begin, int end) {
    ReplicateReduction::Scratch scratch = replicate.NewScratch();
    for (int i = begin; i < end; i++)
      drawn[i] = replicate.FiguresWith(&changes[static_cast<std::size_t>(i) * zones], scratch);
  });

  u.draws = request.draws;
  u.noise_mm = u.noise == NoiseSource::Given ? request.noise_mm : 0;
  u.seed = request.seed;
  u.wrms90 = HonestInterval(u.all.wrms, Column(drawn, &KeyFigures::wrms), Squared);
  u.pv90 = HonestInterval(u.all.pv, Column(drawn, &KeyFigures::pv), Squared);
  u.strehl90 = HonestInterval(u.all.strehl, Column(drawn, &KeyFigures::strehl), LogStrehl);
  return u;
}
