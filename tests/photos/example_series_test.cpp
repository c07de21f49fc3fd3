// The example series of examples/photos/, which the guide walks through:
// made by the simulated views of two of the example tests, and read back by
// the command as a user reads them.  VELMAR_WRITE_EXAMPLES=1 makes them
// anew (then commit examples/photos/).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "analysis/mask.h"
#include "files/testfile.h"
#include "tests/app/command_fixture.h"
#include "tests/photos/series_maker.h"
#include "tests/support/files.h"

namespace {

// Reads the record and then runs Effective on it, so callers get it ready for use. A file that
// cannot be opened or read throws, which fails the test calling it.
TestRecord example(const char* name) {
  TestRecord t;
  std::FILE* f = std::fopen(SourcePath(std::string("examples/") + name).c_str(), "r");
  if (f == nullptr || !ReadFile(t, f, 0)) throw std::runtime_error(std::string("cannot read examples/") + name);
  std::fclose(f);
  Effective(t);
  return t;
}

// Plain functions without parameters, so that their addresses fit SeriesCase::test; each call
// reads the file again.
TestRecord Mirror6mm() { return example("mirror6mm.vlm"); }
TestRecord Mirror8() { return example("mirror8.vlm"); }

struct Example {
  const char* folder;  // in examples/photos/
  const char* test;    // in examples/
  SeriesCase series;
};

// The card case starts as a copy of the finished rings case, so a change to size, vignetting,
// rotation or drift above the copy reaches both.
std::vector<Example> Examples() {
  SeriesCase rings;
  rings.name = "mirror6mm";
  rings.test = Mirror6mm;
  rings.size = 256;
  rings.faults.vignetting = 0.3;
  rings.faults.rotation = 1.5;
  rings.drift = 0.04;
  SeriesCase card = rings;
  card.name = "mirror8";
  card.test = Mirror8;
  card.card = true;
  return {{"mirror6mm", "mirror6mm.vlm", rings}, {"mirror8-card", "mirror8.vlm", card}};
}

TEST(ExampleSeries, ReadBackAsTheGuideSays) {
  for (const Example& e : Examples()) {
    const std::string folder = SourcePath(std::string("examples/photos/") + e.folder);
    // Setting the variable to anything, even nothing, rewrites the folder. It is emptied first,
    // since WriteSeries only overwrites files of the same name and would leave stations of a
    // longer earlier series. The new files are then read back in the same run.
    if (std::getenv("VELMAR_WRITE_EXAMPLES") != nullptr) {
      std::filesystem::remove_all(folder);
      WriteSeries(MakeSeries(e.series), folder);
    }
    std::string dir = make_temp_dir();
    Ran r = RunVelmarIn(dir, "photos '" + folder + "' --test '" + SourcePath(std::string("examples/") + e.test) +
                                 "' --json");
    ASSERT_EQ(r.status, 0) << e.folder << ": " << r.err;
    nlohmann::json j = nlohmann::json::parse(r.out);
    const TestRecord t = e.series.test();
    const std::vector<double> nulls = ViewNulls(e.series);
    // Readings, nulls and sigmas are in the record's unit; this factor brings them to millimetres
    // for the limits below.
    const double mm = t.Unit != 0 ? MmPerInch : 1;
    EXPECT_EQ(j["card"].get<bool>(), e.series.card) << e.folder;
    ASSERT_EQ(j["zones"].size(), std::size_t(t.Nmask)) << e.folder;
    for (int z = 1; z <= t.Nmask; z++) {
      double error = (j["zones"][z - 1]["reading"].get<double>() - nulls[z - 1]) * mm;
      // The second term allows 0.01 of the record's unit: a millimetre record with a moving source
      // may be off by 0.004 + 0.01 = 0.014 mm, an inch one with a fixed source by 0.008 + 0.254 =
      // 0.262 mm.
      EXPECT_LE(std::fabs(error), (t.Moving != 0 ? 0.004 : 0.008) + 0.01 * mm) << e.folder << " zone " << z;
      EXPECT_LE(std::fabs(error), 3 * j["zones"][z - 1]["sigma"].get<double>() * mm) << e.folder << " zone " << z;
    }
  }
}

}  // namespace
