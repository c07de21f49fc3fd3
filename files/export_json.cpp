#include <charconv>
#include <cmath>
#include <cstdio>

#include "analysis/mask.h"
#include "files/export.h"

namespace {

// A JSON text built in one string: objects and arrays opened and closed in
// order, commas put in by the writer.
class Json {
 public:
  std::string text;

  void begin_object(const char* key = nullptr) { open(key, '{'); }
  void begin_array(const char* key = nullptr) { open(key, '['); }
  void end_object() { close('}'); }
  void end_array() { close(']'); }

  void number(const char* key, double v) {
    item(key);
    if (!std::isfinite(v)) {
      text += "null";
      return;
    }
    char buf[32];
    text.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
  }

  void integer(const char* key, long v) {
    item(key);
    text += std::to_string(v);
  }

  void string(const char* key, const char* s) {
    item(key);
    quoted(s);
  }

  void null(const char* key) {
    item(key);
    text += "null";
  }

 private:
  bool first = true;  // no item yet in the innermost object or array

  void quoted(const char* s) {
    text += '"';
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p; ++p) {
      unsigned char c = *p;
      if (c == '"' || c == '\\') {
        text += '\\';
        text += static_cast<char>(c);
      } else if (c < 0x20 || c >= 0x7f) {
        // Names are bytes: one outside printable ASCII stands as the Latin-1
        // character of that code, so that the text is valid UTF-8.
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", c);
        text += buf;
      } else {
        text += static_cast<char>(c);
      }
    }
    text += '"';
  }

  void item(const char* key) {
    if (!first) text += ',';
    first = false;
    if (key != nullptr) {
      quoted(key);
      text += ':';
    }
  }

  void open(const char* key, char bracket) {
    item(key);
    text += bracket;
    first = true;
  }

  void close(char bracket) {
    text += bracket;
    first = false;
  }
};

// The 1/N of the results panel: N for the weighted RMS error.
double RmsInverse(double wrms) {
  double w = wrms > 0 ? 1 / wrms : 1000;
  return w > 1000 ? 1000 : w;
}

void Description(Json& j, const TestDescription& d) {
  j.begin_object("description");
  j.string("unit", d.Unit != 0 ? "in" : "mm");
  j.integer("zones", d.Nmask);
  j.string("mask_type", d.Mtype2 != 0 ? "inner_outer" : "effective");
  j.string("light_source", d.Moving != 0 ? "moving" : "fixed");
  j.number("radius_of_curvature", d.RoC);
  j.number("diameter", d.Diam);
  j.number("conic_constant", d.Def);
  j.integer("sets", d.NKE);
  j.begin_array("mask");
  for (int z = 1; z <= ZoneCount(d); z++) {
    j.begin_object();
    j.integer("zone", z);
    if (d.Mtype2 != 0) {
      j.number("inner", d.Mask[z][0]);
      j.number("outer", d.Mask[z][1]);
    } else {
      j.null("inner");
      j.null("outer");
    }
    j.number("effective", EffectiveRadius(d, z));
    j.end_object();
  }
  j.end_array();
  j.end_object();
}

void Focus(Json& j, const Figures& f) {
  j.begin_object("focus");
  j.number("radius_of_curvature_mm", f.R);
  j.number("offset_mm", f.offset);
  j.number("reference_radius_mm", f.R0);
  j.number("diameter_mm", f.D);
  j.number("obstruction_percent", f.cob);
  j.end_object();
}

void Results(Json& j, const Reduction& r, const Figures& f) {
  j.begin_object("results");
  j.number("weighted_rms_waves", r.WRMS);
  j.number("weighted_rms_inverse", RmsInverse(r.WRMS));
  j.number("peak_to_valley_waves", PeakToValleyWaves(r));
  j.number("peak_to_valley_inverse", r.WaveRating / 2);
  j.number("strehl", r.Strehl);
  j.number("encircled_energy", r.EER);
  j.number("transverse_error", r.TEmax);
  j.number("glass_remaining_mm3", f.volume);
  j.number("best_focus_offset_mm", f.best_offset);
  j.end_object();
}

void Zones(Json& j, const std::vector<ZoneRow>& rows) {
  j.begin_array("zones");
  for (const ZoneRow& z : rows) {
    j.begin_object();
    j.integer("zone", z.zone);
    j.number("effective_radius", z.radius);
    j.begin_array("readings");
    for (int k = 0; k < z.sets; k++) j.number(nullptr, z.readings[k]);
    j.end_array();
    j.number("mean", z.mean);
    j.number("ideal", z.ideal);
    j.number("difference", z.difference);
    j.end_object();
  }
  j.end_array();
}

void Profile(Json& j, const Reduction& r) {
  j.begin_array("profile");
  for (int i = 0; i <= Npoint; i++) {
    j.begin_object();
    j.integer("point", i);
    j.number("radius_percent", 100.0 * i / Npoint);
    j.number("radius_mm", r.Xpoint[i]);
    j.number("surface_error_nm", r.dz[i] * 1e6);
    j.number("transverse_error", r.TE[i]);
    j.end_object();
  }
  j.end_array();
}

void KeyFiguresObject(Json& j, const char* key, const KeyFigures& k) {
  j.begin_object(key);
  j.number("weighted_rms_waves", k.wrms);
  j.number("peak_to_valley_waves", k.pv);
  j.number("strehl", k.strehl);
  j.end_object();
}

void SpreadObject(Json& j, const char* key, const Spread& s) {
  j.begin_object(key);
  j.number("mean", s.mean);
  j.number("sd", s.sd);
  j.number("min", s.min);
  j.number("max", s.max);
  j.end_object();
}

void IntervalObject(Json& j, const char* key, const Interval& i) {
  j.begin_object(key);
  j.number("low", i.low);
  j.number("high", i.high);
  j.end_object();
}

const char* NoiseName(NoiseSource n) {
  switch (n) {
    case NoiseSource::Pooled: return "pooled";
    case NoiseSource::Given: return "given";
    case NoiseSource::None: break;
  }
  return "none";
}

void UncertaintyObject(Json& j, const Uncertainty* u) {
  if (u == nullptr) {
    j.null("uncertainty");
    return;
  }
  j.begin_object("uncertainty");
  j.integer("sets", u->sets);
  KeyFiguresObject(j, "all_sets", u->all);
  j.begin_array("per_set");
  for (const KeyFigures& k : u->per_set) KeyFiguresObject(j, nullptr, k);
  j.end_array();
  if (u->per_set.size() > 1) {
    j.begin_object("spread");
    SpreadObject(j, "weighted_rms_waves", u->wrms);
    SpreadObject(j, "peak_to_valley_waves", u->pv);
    SpreadObject(j, "strehl", u->strehl);
    j.end_object();
  } else {
    j.null("spread");
  }
  j.string("method", "bias_corrected_replicates");
  j.string("noise", NoiseName(u->noise));
  if (u->degrees_of_freedom > 0) {
    j.number("reading_sd_mm", u->pooled_sd_mm);
    j.integer("degrees_of_freedom", u->degrees_of_freedom);
  } else {
    j.null("reading_sd_mm");
    j.null("degrees_of_freedom");
  }
  if (u->noise == NoiseSource::Given) j.number("noise_mm", u->noise_mm);
  else j.null("noise_mm");
  j.integer("draws", u->draws);
  j.integer("seed", static_cast<long>(u->seed));
  if (u->draws > 0) {
    j.begin_object("interval90");
    IntervalObject(j, "weighted_rms_waves", u->wrms90);
    IntervalObject(j, "peak_to_valley_waves", u->pv90);
    IntervalObject(j, "strehl", u->strehl90);
    j.end_object();
  } else {
    j.null("interval90");
  }
  j.end_object();
}

}  // namespace

std::string JsonText(const TestResults& results) {
  const Reduction& r = *results.reduction;
  Json j;
  j.text.reserve(16384);
  j.begin_object();
  j.string("file", results.name);
  Description(j, *results.test);
  Focus(j, results.figures);
  Results(j, r, results.figures);
  Zones(j, results.zones);
  Profile(j, r);
  UncertaintyObject(j, results.uncertainty);
  j.end_object();
  j.text += '\n';
  return j.text;
}
