// The example tests through the real program, pinned: run by velmar-replay,
// each writes its report byte for byte and draws its screens pixel for pixel
// as the files in tests/golden/ hold them.  Any change to the reduction, a
// report line or a screen fails here and says where.
//
// After a change meant to alter them,
//   VELMAR_WRITE_GOLDEN=1 build/tests/velmar-tests --gtest_filter='Examples/Golden.*'
// writes the new files into tests/golden/, to be looked at and committed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/harness.h"
#include "tests/support/png.h"

namespace {

namespace fs = std::filesystem;

bool writing_golden() {
  const char* w = std::getenv("VELMAR_WRITE_GOLDEN");
  return w != nullptr && std::string(w) == "1";
}

std::string golden(const std::string& file) { return SourcePath("tests/golden/" + file); }

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Succeeds when the texts are equal; otherwise names the first line that
// differs, with the expected line and the one written.
::testing::AssertionResult same_text(const std::string& expected, const std::string& got) {
  if (expected == got) return ::testing::AssertionSuccess();
  const std::vector<std::string> want = lines_of(expected), have = lines_of(got);
  std::size_t n = 0;
  while (n < want.size() && n < have.size() && want[n] == have[n]) n++;
  auto line = [](const std::vector<std::string>& v, std::size_t i) {
    return i < v.size() ? "\"" + v[i] + "\"" : std::string("no line");
  };
  return ::testing::AssertionFailure() << "line " << n + 1 << " differs: expected " << line(want, n) << ", got "
                                       << line(have, n) << " (" << want.size() << " lines expected, "
                                       << have.size() << " written)";
}

// The example, alone in a folder of its own, picked from the load panel's
// list: the intro, then Enter on the one file listed, which opens the setup
// panel (F2).
class Golden : public ::testing::TestWithParam<const char*> {
 protected:
  std::string name = GetParam();
  std::string dir = make_temp_dir();

  void SetUp() override {
    CopyExample(name + ".vlm", dir);
    CopyExample("bessel.dat", dir);
  }

  void run(const std::string& keys) {
    int status = -1;
    ASSERT_EQ(run_replay(dir, "Space Enter " + keys, &status), "ended\n") << name << ": " << keys;
    ASSERT_EQ(status, 0);
  }

  // A shot that differs is kept in the build folder to be looked at.
  std::string keep(const std::string& shot) {
    const std::string kept = VELMAR_BINARY_DIR "/golden-differs-" + shot;
    std::error_code ignored;
    fs::copy_file(dir + "/" + shot, kept, fs::copy_options::overwrite_existing, ignored);
    return kept;
  }
};

// The report written by F8 on the surface error screen, then Esc.
TEST_P(Golden, ReportByteForByte) {
  run("F4 F8 Esc");
  const std::string report = name + ".res", written = ReadBytes(dir + "/" + report);
  ASSERT_FALSE(written.empty()) << "no " << report << " written";
  if (writing_golden()) {
    WriteBytes(golden(report), written);
    return;
  }
  const std::string expected = ReadBytes(golden(report));
  ASSERT_FALSE(expected.empty()) << "no " << golden(report);
  EXPECT_TRUE(same_text(expected, written)) << report;
}

// Each screen F2 to F7 as it first shows.
TEST_P(Golden, ScreensPixelForPixel) {
  const std::string screens[] = {"F2", "F3", "F4", "F5", "F6", "F7"};
  std::string keys = "shot " + name + "-F2";  // loading leads to the setup panel
  for (const std::string& screen : screens)
    if (screen != "F2") keys += " " + screen + " shot " + name + "-" + screen;
  run(keys + " Esc");
  for (const std::string& screen : screens) {
    const std::string shot = name + "-" + screen + ".png";
    if (writing_golden()) {
      WriteBytes(golden(shot), ReadBytes(dir + "/" + shot));
      continue;
    }
    ::testing::AssertionResult same = same_pixels(golden(shot), dir + "/" + shot);
    EXPECT_TRUE(same) << shot << " as drawn is kept in " << keep(shot);
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, Golden, ::testing::Values("mirror8", "mirror6mm", "effect10", "four12"),
                         [](const ::testing::TestParamInfo<const char*>& example) { return example.param; });

}  // namespace
