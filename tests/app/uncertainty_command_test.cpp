// velmar report --uncertainty: the figures of each set alone and the
// intervals of the replicates, with the sets' noise or a given one, as the
// user reads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/testfile.h"
#include "tests/app/command_fixture.h"
#include "tests/support/record.h"

namespace {

// Every number after "KEY": from the text `after` up to `until`.
std::vector<double> JsonNumbers(const std::string& json, const std::string& after,
                                const std::string& until, const std::string& key) {
  std::vector<double> v;
  // Without `until` the range runs to the end of the text; without `after` both finds give npos
  // and the list stays empty.
  std::size_t from = json.find(after), end = json.find(until, from);
  // A key that is not found gives npos, which is never below `end`, so the loop stops there too.
  // The number starts key.size() + 3 characters on, past two quotes and a colon: 9 for strehl.
  for (std::size_t at = json.find("\"" + key + "\":", from); at < end;
       at = json.find("\"" + key + "\":", at + 1))
    v.push_back(std::strtod(json.c_str() + at + key.size() + 3, nullptr));
  return v;
}

struct Bounds {
  double low, high;
};

// The 90 % interval of one figure in the JSON.
Bounds IntervalOf(const std::string& json, const std::string& figure) {
  std::size_t at = json.find("\"uncertainty\":{");
  // Searching on from the uncertainty object skips anything of that name before it. The brace in
  // the search text means that an interval90 of null counts as not found.
  at = at == std::string::npos ? at : json.find("\"interval90\":{", at);
  std::string rest = at == std::string::npos ? "" : json.substr(at);
  // The brace tells the figure's low and high object from a plain number under the same key.
  std::string marker = "\"" + figure + "\":{";
  return {JsonNumber(rest, marker, "low"), JsonNumber(rest, marker, "high")};
}

const char* const Figures[] = {"weighted_rms_waves", "peak_to_valley_waves", "strehl"};

// Writes set k of `test` in `dir` as a test of one set, NAME-setK.vlm.
std::string OneSetCopy(const std::string& dir, const std::string& test, int k) {
  TestRecord t;
  std::FILE* in = std::fopen((dir + "/" + test + ".vlm").c_str(), "r");
  // EXPECT rather than ASSERT, since gtest's ASSERT macros can only be used in functions that
  // return void.
  EXPECT_TRUE(ReadFile(t, in, 0));
  std::fclose(in);
  for (int z = 1; z <= MaxZones; z++) {
    // Set k must reach column 0 before the next loop clears columns 1 and up, its own among them.
    // Zones count from 1, sets from 0.
    t.KEdata[z][0] = t.KEdata[z][k];
    for (int j = 1; j < MaxSets; j++) t.KEdata[z][j] = 0;
  }
  t.NKE = 1;
  // The name counts sets from 1: k = 1 of mirror8 gives mirror8-set2.
  std::string name = test + "-set" + std::to_string(k + 1);
  // The file name below has no folder, so this has to stand before the write.
  InDirectory there(dir);
  EXPECT_TRUE(WriteTestFile(t, (name + ".vlm").c_str()));
  return name;
}

TEST(Uncertainty, EachSetsFiguresAreThoseOfAOneSetCopyOfTheTest) {
  for (const char* test : {"four12", "mirror8"}) {
    SCOPED_TRACE(test);
    std::string dir = FolderWith({test});
    Ran r = RunVelmarIn(dir, std::string("report --json --uncertainty ") + test + ".vlm");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string json = ReadBytes(dir + "/" + test + ".json");
    for (const char* figure : Figures) {
      std::vector<double> per_set = JsonNumbers(json, "\"per_set\"", "\"spread\"", figure);
      // Keeps an empty or one-entry list from passing the loop below unnoticed.
      ASSERT_GE(per_set.size(), 2u) << figure;
      for (std::size_t k = 0; k < per_set.size(); k++) {
        std::string copy = OneSetCopy(dir, test, static_cast<int>(k));
        ASSERT_EQ(RunVelmarIn(dir, "report --json " + copy + ".vlm").status, 0);
        double alone = JsonNumber(ReadBytes(dir + "/" + copy + ".json"), "\"results\"", figure);
        // Compared exactly, without a tolerance: a set's figures within the full test must equal
        // those of a report on that set alone.
        EXPECT_EQ(per_set[k], alone) << figure << " of set " << k + 1;
      }
    }
  }
}

TEST(Uncertainty, IntervalsAreReproducibleAndHoldTheResultOfAllSets) {
  for (const char* test : {"four12", "mirror6mm", "mirror8"}) {
    SCOPED_TRACE(test);
    std::string dir = FolderWith({test});
    std::string args = std::string("report --json --uncertainty ") + test + ".vlm";
    Ran first = RunVelmarIn(dir, args);
    ASSERT_EQ(first.status, 0) << first.err;
    // Read before the second run, which writes the same file again.
    std::string json = ReadBytes(dir + "/" + test + ".json");
    Ran again = RunVelmarIn(dir, args);
    // Equal text and equal JSON bytes mean that the replicates may not vary from run to run.
    EXPECT_EQ(again.out, first.out);
    EXPECT_EQ(ReadBytes(dir + "/" + test + ".json"), json);
    EXPECT_NE(first.out.find("2000 replicates with the reading noise of the sets"), std::string::npos)
        << first.out;
    EXPECT_NE(json.find("\"noise\":\"pooled\""), std::string::npos);
    EXPECT_NE(json.find("\"degrees_of_freedom\":"), std::string::npos);
    for (const char* figure : Figures) {
      double all = JsonNumber(json, "\"results\"", figure);
      Bounds b = IntervalOf(json, figure);
      EXPECT_LE(b.low, all) << figure;
      EXPECT_GE(b.high, all) << figure;
      // Strict, unlike the two bounds above, so an interval of no width fails.
      EXPECT_LT(b.low, b.high) << figure;
    }
  }
}

TEST(Uncertainty, OneSetGivesNoneWithoutNoiseAndMoreNoiseAWiderInterval) {
  std::string dir = FolderWith({"effect10"});
  std::string res_before;
  ASSERT_EQ(RunVelmarIn(dir, "report effect10.vlm").status, 0);
  // The plain report's bytes, held against the .res file after each run with noise below.
  res_before = ReadBytes(dir + "/effect10.res");

  Ran none = RunVelmarIn(dir, "report --json --uncertainty effect10.vlm");
  // Having no interval to give is a notice, not a failure: the status stays 0 and both files are
  // written.
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.out,
            "wrote effect10.res\nwrote effect10.json\n"
            "effect10.vlm: one set of readings cannot tell their noise: no interval (--noise MM gives it)\n");
  std::string json = ReadBytes(dir + "/effect10.json");
  EXPECT_NE(json.find("\"noise\":\"none\""), std::string::npos);
  EXPECT_NE(json.find("\"interval90\":null"), std::string::npos);

  double width[2], low[2];
  const char* noise[2] = {"0.005", "0.02"};
  for (int n = 0; n < 2; n++) {
    // --noise is given without --uncertainty and must bring the replicates by itself.
    Ran r = RunVelmarIn(dir, std::string("report --json --noise ") + noise[n] + " effect10.vlm");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("2000 replicates with noise of"), std::string::npos) << r.out;
    json = ReadBytes(dir + "/effect10.json");
    Bounds b = IntervalOf(json, "weighted_rms_waves");
    EXPECT_LT(b.low, b.high);
    width[n] = b.high - b.low;
    low[n] = b.low;
    EXPECT_EQ(ReadBytes(dir + "/effect10.res"), res_before);
  }
  // This mirror is nearly perfect, and its RMS error cannot be below 0:
  // the intervals start there and widen upwards only.
  EXPECT_EQ(low[0], 0);
  EXPECT_EQ(low[1], 0);
  // The second noise is four times the first; a width only 1.5 times as large is asked for, which
  // leaves room for an interval that does not grow in proportion.
  EXPECT_GT(width[1], 1.5 * width[0]);
}

}  // namespace
