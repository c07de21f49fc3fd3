/*
 * Turns a reduced test into one ordered JSON tree and then into text. JsonText has a helper build
 * each section, and those helpers pass measured values through Number, so NaN and infinity become
 * null. A section whose pointer is null is written as null instead of being left out. Write then
 * walks the finished tree recursively, formatting floating-point numbers itself and leaving the
 * other plain values to the library.
 */
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "analysis/mask.h"
#include "files/export.h"

namespace {

// Objects keep their keys in the order they are put in.
using Json = nlohmann::ordered_json;

// A number of the results: null when it is not finite.
Json Number(double v) { return std::isfinite(v) ? Json(v) : Json(nullptr); }

// The name's bytes as UTF-8: a sequence that is valid UTF-8 as it is, any
// other byte as the Latin-1 character of that code.
std::string Utf8Name(const char* name) {
  std::string out;
  const auto* p = reinterpret_cast<const unsigned char*>(name);
  // The scan stops at NameLen bytes even if no terminator comes before that.
  const auto* end = p + strnlen(name, NameLen);
  while (p < end) {
    // The lead byte gives the length of the sequence. 0 marks a byte that cannot begin one: 0x80
    // to 0xc1 and 0xf5 to 0xff.
    std::size_t n = *p < 0x80 ? 1 : *p >= 0xc2 && *p <= 0xdf ? 2 : *p >= 0xe0 && *p <= 0xef ? 3
                  : *p >= 0xf0 && *p <= 0xf4 ? 4 : 0;
    // A sequence cut off by the end of the name is taken byte by byte, so the check below never
    // reads past the end.
    if (n > static_cast<std::size_t>(end - p)) n = 0;
    // Each following byte must have the form 10xxxxxx; setting n to 0 also ends the loop.
    for (std::size_t k = 1; k < n; k++)
      if ((p[k] & 0xc0) != 0x80) n = 0;
    if (n == 0) {
      // The Latin-1 code is split over two bytes: 0xe9 becomes 0xc3 0xa9. Only this one byte is
      // consumed, so the next one is tried afresh as the start of a sequence.
      out += static_cast<char>(0xc0 | (*p >> 6));
      out += static_cast<char>(0x80 | (*p & 0x3f));
      ++p;
      continue;
    }
    out.append(reinterpret_cast<const char*>(p), n);
    p += n;
  }
  return out;
}

// The library writes strings, names and structure; numbers are written in
// the shortest form that reads back as the same value (std::to_chars),
// which the library's own writer does not always give (it writes 8 as 8.0,
// and its digits are at times one longer).
void Write(const Json& j, std::string& out) {
  // Objects and arrays recurse; the comma starts out empty and is set after the first element, so
  // none leads or trails.
  switch (j.type()) {
    case Json::value_t::object: {
      out += '{';
      const char* comma = "";
      for (const auto& item : j.items()) {
        out += comma;
        comma = ",";
        // Wrapping the key in a Json value makes the library quote and escape it. The arguments
        // ask for compact output with non-ASCII characters left as they are; with `replace`, bytes
        // the library rejects as UTF-8 become the replacement character, where the default handler
        // would throw.
        out += Json(item.key()).dump(-1, ' ', false, Json::error_handler_t::replace);
        out += ':';
        Write(item.value(), out);
      }
      out += '}';
      return;
    }
    case Json::value_t::array: {
      out += '[';
      const char* comma = "";
      for (const Json& v : j) {
        out += comma;
        comma = ",";
        Write(v, out);
      }
      out += ']';
      return;
    }
    case Json::value_t::number_float: {
      char buf[32];
      // std::to_chars would write an infinity as a bare word, which is not JSON, so a
      // floating-point value has to enter the tree through Number.
      out.append(buf, std::to_chars(buf, buf + sizeof buf, j.get<double>()).ptr);
      return;
    }
    default: out += j.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

// The 1/N of the results panel: N for the weighted RMS error.
double RmsInverse(double wrms) {
  // The result is capped at 1000, which also stands for an error of zero: 0.05 waves gives 20,
  // while 0.0005 would give 2000 and is held at 1000.
  double w = wrms > 0 ? 1 / wrms : 1000;
  return w > 1000 ? 1000 : w;
}

// Lengths stay in the test's own unit, which `unit` names, unlike the sections whose keys end in
// _mm.
Json Description(const TestDescription& d) {
  Json mask = Json::array();
  for (int z = 1; z <= ZoneCount(d); z++) {
    bool inner_outer = d.Mtype2 != 0;
    // The library makes an object of a braced list only while each element is a pair that begins
    // with a string; one element of another shape would turn the whole list into an array. Inner
    // and outer are null for effective radii, because column 0 of the mask then holds the
    // effective radius itself.
    mask.push_back({{"zone", z},
                    {"inner", inner_outer ? Number(d.Mask[z][0]) : Json(nullptr)},
                    {"outer", inner_outer ? Number(d.Mask[z][1]) : Json(nullptr)},
                    {"effective", Number(EffectiveRadius(d, z))}});
  }
  return {{"unit", d.Unit != 0 ? "in" : "mm"},
          {"zones", d.Nmask},
          {"mask_type", d.Mtype2 != 0 ? "inner_outer" : "effective"},
          {"light_source", d.Moving != 0 ? "moving" : "fixed"},
          {"radius_of_curvature", Number(d.RoC)},
          {"diameter", Number(d.Diam)},
          {"conic_constant", Number(d.Def)},
          {"sets", d.NKE},
          {"mask", mask}};
}

Json Focus(const Figures& f) {
  return {{"radius_of_curvature_mm", Number(f.R)},
          {"offset_mm", Number(f.offset)},
          {"reference_radius_mm", Number(f.R0)},
          {"diameter_mm", Number(f.D)},
          {"obstruction_percent", Number(f.cob)}};
}

// Serves both the classic and the exact reduction, so `r` and `f` must come from the same one.
// WaveRating is the N of the surface error, and reflection doubles that error in the wavefront, so
// N is halved: a surface of 1/8 wave is reported as 4.
Json Results(const Reduction& r, const Figures& f) {
  return {{"weighted_rms_waves", Number(r.WRMS)},
          {"weighted_rms_inverse", Number(RmsInverse(r.WRMS))},
          {"peak_to_valley_waves", Number(PeakToValleyWaves(r))},
          {"peak_to_valley_inverse", Number(r.WaveRating / 2)},
          {"strehl", Number(r.Strehl)},
          {"encircled_energy", Number(r.EER)},
          {"transverse_error", Number(r.TEmax)},
          {"glass_remaining_mm3", Number(f.volume)},
          {"best_focus_offset_mm", Number(f.best_offset)}};
}

Json IntervalObject(const Interval& i) { return {{"low", Number(i.low)}, {"high", Number(i.high)}}; }

Json BestFitConic(const ConicFit* c) {
  // A fit that was not asked for and one that did not succeed both give null. Within a successful
  // fit, the interval and the standard deviation depend on has_interval, the degrees of freedom on
  // being above zero.
  if (c == nullptr || !c->fitted) return nullptr;
  return {{"conic_constant", Number(c->K)},
          {"interval90", c->has_interval ? IntervalObject(c->K90) : Json(nullptr)},
          {"correction_percent", Number(c->correction_percent)},
          {"residual_weighted_rms_waves", Number(c->residual_wrms)},
          {"zone_mean_sd_mm", c->has_interval ? Number(c->sigma_mm) : Json(nullptr)},
          {"degrees_of_freedom", c->nu > 0 ? Json(c->nu) : Json(nullptr)}};
}

Json ToleranceSummary(const TestResults& t) {
  // Starting from an array, not a default value, makes an empty list come out as [] and not as
  // null.
  Json outside = Json::array();
  for (const ZoneTolerance& b : t.tolerance)
    if (b.outside) outside.push_back(b.zone);
  return {{"criterion", "millies_lacroix"},
          {"peak_to_valley_waves", Number(t.tolerance_pv)},
          {"zones_outside", outside}};
}

Json ClearApertureObject(const ClearAperture* c, const Figures& f) {
  if (c == nullptr) return nullptr;
  return {{"obstruction_percent", Number(f.cob)},
          {"offset_mm", Number(c->offset)},
          {"weighted_rms_waves", Number(c->wrms)},
          {"weighted_rms_inverse", Number(RmsInverse(c->wrms))},
          {"peak_to_valley_waves", Number(c->pv)}};
}

// The exact fixed source beside the classic reduction: its figures, and
// each zone's mean reading as a moving source would give it, exactly and
// halved.
Json ExactFixedSource(const TestResults& t) {
  // exact_test is read below without a check of its own, so it must be set whenever
  // exact_reduction is.
  if (t.exact_reduction == nullptr) return nullptr;
  Json zones = Json::array();
  for (const ZoneRow& z : t.zones) {
    double exact = 0;
    // The exact mean is averaged here from the converted readings, looked up by zone number and
    // not by row position. With a classic mean of 3.00 and an exact mean of 1.52, the halved mean
    // is 1.50 and the difference 0.02.
    for (int k = 0; k < z.sets; k++) exact += t.exact_test->KEdata[z.zone][k];
    // With no sets this is 0/0, a NaN, which Number writes as null.
    exact /= z.sets;
    zones.push_back({{"zone", z.zone},
                     {"halved_mean", Number(z.mean / 2)},
                     {"exact_mean", Number(exact)},
                     {"difference", Number(exact - z.mean / 2)}});
  }
  Json j = Results(*t.exact_reduction, t.exact_figures);
  j["zones"] = zones;
  return j;
}

// The classic figures stay at the top level of the section; the optional analyses follow them as
// nested objects, in the order they are assigned here.
Json AllResults(const TestResults& t) {
  Json j = Results(*t.reduction, t.figures);
  j["best_fit_conic"] = BestFitConic(t.conic);
  j["tolerance"] = ToleranceSummary(t);
  j["clear_aperture"] = ClearApertureObject(t.clear, t.figures);
  j["exact_fixed_source"] = ExactFixedSource(t);
  return j;
}

Json Zones(const std::vector<ZoneRow>& rows, const std::vector<ZoneTolerance>& bands) {
  Json zones = Json::array();
  for (std::size_t i = 0; i < rows.size(); i++) {
    const ZoneRow& z = rows[i];
    Json readings = Json::array();
    for (int k = 0; k < z.sets; k++) readings.push_back(Number(z.readings[k]));
    zones.push_back({{"zone", z.zone},
                     {"effective_radius", Number(z.radius)},
                     {"readings", readings},
                     {"mean", Number(z.mean)},
                     {"ideal", Number(z.ideal)},
                     {"difference", Number(z.difference)}});
    // Bands are matched to rows by position, so both vectors must be in the same order. A row
    // beyond the last band has no tolerance key at all.
    if (i < bands.size())
      zones.back()["tolerance"] = {{"low", Number(bands[i].low)},
                                   {"high", Number(bands[i].high)},
                                   {"outside", bands[i].outside}};
  }
  return zones;
}

Json Profile(const Reduction& r) {
  Json profile = Json::array();
  // The end is included: Npoint intervals have Npoint + 1 points, here 101, from the centre to the
  // edge.
  for (int i = 0; i <= Npoint; i++)
    profile.push_back({{"point", i},
                       {"radius_percent", Number(100.0 * i / Npoint)},
                       {"radius_mm", Number(r.Xpoint[i])},
                       {"surface_error_nm", Number(r.dz[i] * 1e6)},
                       {"transverse_error", Number(r.TE[i])}});
  return profile;
}

Json Figures3(const KeyFigures& k) {
  return {{"weighted_rms_waves", Number(k.wrms)},
          {"peak_to_valley_waves", Number(k.pv)},
          {"strehl", Number(k.strehl)}};
}

Json SpreadObject(const Spread& s) {
  return {{"mean", Number(s.mean)}, {"sd", Number(s.sd)}, {"min", Number(s.min)}, {"max", Number(s.max)}};
}

const char* NoiseName(NoiseSource n) {
  switch (n) {
    case NoiseSource::Pooled: return "pooled";
    case NoiseSource::Given: return "given";
    case NoiseSource::None: break;
  }
  return "none";
}

// Each optional part has its own condition and is null when that fails, so a reader can tell a
// value that was not computed from a zero.
Json UncertaintyObject(const Uncertainty* u) {
  if (u == nullptr) return nullptr;
  Json per_set = Json::array();
  for (const KeyFigures& k : u->per_set) per_set.push_back(Figures3(k));
  Json spread = nullptr, interval = nullptr;
  // A spread needs at least two sets; with one there is nothing to compare.
  if (u->per_set.size() > 1)
    spread = {{"weighted_rms_waves", SpreadObject(u->wrms)},
              {"peak_to_valley_waves", SpreadObject(u->pv)},
              {"strehl", SpreadObject(u->strehl)}};
  // The 90 per cent intervals are written only when replicates were drawn.
  if (u->draws > 0)
    interval = {{"weighted_rms_waves", IntervalObject(u->wrms90)},
                {"peak_to_valley_waves", IntervalObject(u->pv90)},
                {"strehl", IntervalObject(u->strehl90)}};
  // Both the pooled standard deviation and its degrees of freedom hang on this one test, so they
  // appear or are null together.
  bool pooled = u->degrees_of_freedom > 0;
  return {{"sets", u->sets},
          {"all_sets", Figures3(u->all)},
          {"per_set", per_set},
          {"spread", spread},
          {"method", "bias_corrected_replicates"},
          {"noise", NoiseName(u->noise)},
          {"reading_sd_mm", pooled ? Number(u->pooled_sd_mm) : Json(nullptr)},
          {"degrees_of_freedom", pooled ? Json(u->degrees_of_freedom) : Json(nullptr)},
          {"note", u->noise == NoiseSource::None
                       ? Json("one set of readings cannot tell their noise: no interval without --noise")
                       : Json(nullptr)},
          {"noise_mm", u->noise == NoiseSource::Given ? Number(u->noise_mm) : Json(nullptr)},
          {"draws", u->draws},
          {"seed", u->seed},
          {"interval90", interval}};
}

}  // namespace

std::string JsonText(const TestResults& results) {
  const Reduction& r = *results.reduction;
  // The sections are written in the order listed here. `name`, `test` and `reduction` must not be
  // null.
  Json j = {{"file", Utf8Name(results.name)},
            {"description", Description(*results.test)},
            {"focus", Focus(results.figures)},
            {"results", AllResults(results)},
            {"zones", Zones(results.zones, results.tolerance)},
            {"profile", Profile(r)},
            {"uncertainty", UncertaintyObject(results.uncertainty)}};
  std::string text;
  // The reserve only spares reallocations; longer texts still grow.
  text.reserve(16384);
  Write(j, text);
  text += '\n';
  return text;
}
