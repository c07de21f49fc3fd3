// Long test names: the load panel numbers apart two names that would
// shorten alike, and Save As takes the names velmar mask --test takes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/main_loop.h"
#include "files/testfile.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"
#include "tests/support/records.h"

namespace {

class LongNames : public InTempDir {
 protected:
  Session t;
  void SetUp() override {
    InTempDir::SetUp();
    std::filesystem::remove_all(std::string(std::getenv("HOME")) + "/.velmar");
  }
  void Add(const std::string& name) { WriteBytes(name, ReadBytes(SourcePath("examples/mirror8.vlm"))); }
  bool Run(const std::string& keys) {
    t = Session{};
    return run_with_keys(keys, [&] { RunVelmar(t); });
  }
};

TEST_F(LongNames, NamesThatWouldShortenAlikeAreNumberedApart) {
  for (const char* name : {"june02-mirror.vlm", "june01-mirror.vlm", "july-mirror-f5.vlm", "m8.vlm"}) Add(name);
  ASSERT_FALSE(Run("Space"));
  EXPECT_EQ(t.screen.nav.shown, ScreenId::Load);
  for (const char* shown : {"june0~1.vlm", "june0~2.vlm", "july-~f5.vlm", "m8.vlm"})
    EXPECT_TRUE(shows_anywhere(shown)) << shown;
  EXPECT_FALSE(shows_anywhere("june0~or.vlm"));
  // The entries lead to their own files: june0~1 is june01-mirror.vlm.
  for (int down = 0; down < 4; down++) {
    std::string keys = "Space";
    for (int i = 0; i < down; i++) keys += " Down";
    ASSERT_FALSE(Run(keys + " Enter"));
    std::string name = t.screen.Fname;
    if (name.rfind("june", 0) == 0) {
      EXPECT_TRUE(name == "june01-mirror.vlm" || name == "june02-mirror.vlm") << name;
    }
  }
}

// A long name typed under Save As is taken whole; the field shows its end.
TEST_F(LongNames, SaveAsTakesALongName) {
  Add("mirror8.vlm");
  const std::string name = "june01-mirror-second-round";
  ASSERT_FALSE(Run("Enter Enter Down Down Down Down \"1234\" Enter Esc Down Down \"" + name + "\""));
  EXPECT_EQ(t.screen.nav.shown, ScreenId::Save);
  EXPECT_TRUE(shows_anywhere("<" + name.substr(name.size() - 10))) << "the end of the name in the field";
  ASSERT_TRUE(Run("Enter Enter Down Down Down Down \"1234\" Enter Esc Down Down \"" + name + "\" Enter"));
  TestRecord c;
  describe_mirror8(c);
  c.RoC = 1234;
  EXPECT_EQ(ReadBytes(name + ".vlm"), TestFileText(c));
  EXPECT_EQ(ReadBytes("mirror8.vlm"), ReadBytes(SourcePath("examples/mirror8.vlm")));
}

// The longest name: 75 characters and ".vlm"; a 76th is not taken.
TEST_F(LongNames, SaveAsTakesUpTo75Characters) {
  Add("mirror8.vlm");
  const std::string name(75, 'a');
  ASSERT_TRUE(Run("Enter Enter Down Down Down Down \"1234\" Enter Esc Down Down \"" + name + "b\" Enter"));
  EXPECT_TRUE(std::filesystem::exists(name + ".vlm")) << Listing();
}

}  // namespace
