/*
 * Compares each zone's scatter between sets with the median scatter of the other zones and words
 * the outcome as a one-line note. The note runs the same comparison itself, so a caller needs no
 * earlier call.
 */
#include "analysis/disagreement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "analysis/mask.h"

namespace {

int SetCount(const TestDescription& d) { return std::clamp(d.NKE, 1, MaxSets); }

// The standard deviation of zone z's readings about their mean.
double SetsDeviation(const TestDescription& d, int z, int sets) {
  // Needs at least two sets, since it divides by sets - 1; DisagreeingSets returns before this for
  // fewer.
  double mean = 0;
  for (int k = 0; k < sets; k++) mean += d.KEdata[z][k];
  mean /= sets;
  double sq = 0;
  for (int k = 0; k < sets; k++) sq += (d.KEdata[z][k] - mean) * (d.KEdata[z][k] - mean);
  return std::sqrt(sq / (sets - 1));
}

// Takes a copy because nth_element reorders it, and v must not be empty. For an even count the
// lower middle value is the largest of the front half: 4, 1, 3, 2 gives upper 3 and lower 2, so
// 2.5.
double Median(std::vector<double> v) {
  std::size_t n = v.size();
  std::nth_element(v.begin(), v.begin() + n / 2, v.end());
  double upper = v[n / 2];
  if (n % 2 != 0) return upper;
  return (*std::max_element(v.begin(), v.begin() + n / 2) + upper) / 2;
}

}  // namespace

Disagreement DisagreeingSets(const TestDescription& d) {
  int sets = SetCount(d), zones = ZoneCount(d);
  Disagreement found;
  if (sets < 2 || zones < 2) return found;
  std::vector<double> sd;
  for (int z = 1; z <= zones; z++) sd.push_back(SetsDeviation(d, z, sets));
  // Brings the floor from millimetres to the unit of the readings, so the ratio below has no unit;
  // it also keeps the divisor above zero when the other zones agree exactly.
  double floor = EyeScatterMm / LengthMm(d, 1);
  double worst_ratio = 0;
  for (int z = 1; z <= zones; z++) {
    std::vector<double> others = sd;
    others.erase(others.begin() + (z - 1));
    double ratio = sd[z - 1] / std::max(Median(others), floor);
    if (!(ratio > DisagreeingRatio)) continue;
    found.zones++;
    // The strict comparison keeps the lowest-numbered zone on a tie.
    if (ratio > worst_ratio) {
      worst_ratio = ratio;
      found.worst = z;
    }
  }
  return found;
}

std::string DisagreementNote(const TestDescription& d, NoteReadings readings) {
  Disagreement found = DisagreeingSets(d);
  if (found.zones == 0) return "";
  char S[64];
  std::snprintf(S, sizeof S, "Check zone %d", found.worst);
  std::string note = S;
  if (readings == NoteReadings::With) {
    for (int k = 0; k < SetCount(d); k++) {
      std::snprintf(S, sizeof S, "%s%.5g", k == 0 ? " (" : ", ", d.KEdata[found.worst][k]);
      note += S;
    }
    note += ")";
  }
  if (found.zones == 1) return note + ": its sets disagree far beyond the other zones'";
  return note + " and " + std::to_string(found.zones - 1) +
         " more: their sets disagree far beyond the other zones'";
}
