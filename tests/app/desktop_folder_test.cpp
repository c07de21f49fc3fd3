// The folder of a start from the desktop menu: DOCUMENTS/Velmar, DOCUMENTS
// named by the user's user-dirs.dirs or else ~/Documents.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/desktop_folder.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable (or unsets it, for nullopt) while it lives.
class ScopedEnv {
 public:
  // The name is kept as a pointer, so it must outlive the object, as a literal does. The old value
  // is copied before setenv, which may make the pointer from getenv invalid.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    // An empty `old_` means that the variable was not set, which is not the same as set to an
    // empty text, so it is unset again.
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class DesktopFolderTest : public ::testing::Test {
 protected:
  // `home` must be declared before `h`, which is initialised from it.
  std::string home = make_temp_dir();
  ScopedEnv h{"HOME", home};
  // With the variable unset, ~/.config under the temporary home is used, and the settings of
  // whoever runs the tests have no part in the result.
  ScopedEnv c{"XDG_CONFIG_HOME", std::nullopt};

  // An empty `config` stands for ~/.config. The stream is a temporary, closed at the end of the
  // statement, so the text is on file when the function returns.
  void user_dirs(const std::string& text, const std::string& config = "") {
    std::string dir = config.empty() ? home + "/.config" : config;
    fs::create_directories(dir);
    std::ofstream(dir + "/user-dirs.dirs") << text;
  }
};

TEST_F(DesktopFolderTest, DocumentsFromUserDirsElseHomeDocuments) {
  // The value counts when it stands in closed double quotes and begins with $HOME or is an
  // absolute path. Commented, relative, unquoted, unclosed, empty and missing entries all give
  // ~/Documents. "$HOME" alone is taken as it is, which puts Velmar directly in the home folder.
  struct Case {
    std::optional<std::string> file;  // user-dirs.dirs, nullopt for none
    std::string want;
  } cases[] = {
      {std::nullopt, home + "/Documents"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", home + "/Dokumente"},
      {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
       "XDG_DOCUMENTS_DIR=\"" + home + "/papers\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n",
       home + "/papers"},
      {"XDG_DOCUMENTS_DIR=\"$HOME\"\n", home},
      {"# XDG_DOCUMENTS_DIR=\"$HOME/commented\"\n", home + "/Documents"},
      {"XDG_DOCUMENTS_DIR=\"relative/docs\"\n", home + "/Documents"},
      {"XDG_DOCUMENTS_DIR=$HOME/unquoted\n", home + "/Documents"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/open\n", home + "/Documents"},
      {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", home + "/Documents"},
      {"XDG_DOCUMENTS_DIR=\"\"\n", home + "/Documents"},
  };
  for (const Case& k : cases) {
    // The file of the case before must go, or the case without one would read it.
    fs::remove_all(home + "/.config");
    if (k.file) user_dirs(*k.file);
    EXPECT_EQ(DocumentsFolder(), k.want) << k.file.value_or("no user-dirs.dirs");
    EXPECT_EQ(DesktopFolder(), k.want + "/Velmar") << k.file.value_or("no user-dirs.dirs");
  }
}

// user-dirs.dirs is outside input: read only as a small regular file, and
// never taken to name a folder outside the home folder.
TEST_F(DesktopFolderTest, AHostileUserDirsNeverHoldsTheStartNorLeadsOutOfHome) {
  const std::string config = home + "/.config", file = config + "/user-dirs.dirs";
  const std::string fallback = home + "/Documents";
  // The length is passed along with this array, since a string made from the pointer alone would
  // end at the NUL and lose the rest of the line.
  static const char with_nul[] = "XDG_DOCUMENTS_DIR=\"$HOME/a\0b\"\n";
  // The text is captured by copy because the argument is gone by the time the loop calls the
  // function.
  auto text = [&](const std::string& t) { return [=, this] { user_dirs(t); }; };
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string want;
  } cases[] = {
      {"a pipe", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0644), 0); }, fallback},
      {"a link to /dev/zero", [&] { ASSERT_EQ(symlink("/dev/zero", file.c_str()), 0); }, fallback},
      {"a folder", [&] { fs::create_directories(file); }, fallback},
      {"larger than any such file",
       text(std::string(100000, '#') + "\nXDG_DOCUMENTS_DIR=\"$HOME/big\"\n"), fallback},
      {"out of home by ..", text("XDG_DOCUMENTS_DIR=\"$HOME/../escaped\"\n"), fallback},
      {"$HOME run into a name", text("XDG_DOCUMENTS_DIR=\"$HOMEfoo\"\n"), fallback},
      {"an absolute path outside home", text("XDG_DOCUMENTS_DIR=\"/srv/papers\"\n"), fallback},
      {"an embedded NUL", text(std::string(with_nul, sizeof with_nul - 1)), fallback},
      {"a control character", text("XDG_DOCUMENTS_DIR=\"$HOME/a\tb\"\n"), fallback},
      {"inside home after ..", text("XDG_DOCUMENTS_DIR=\"$HOME/x/../Papers/./\"\n"), home + "/Papers"},
      {"CR LF line ends", text("XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\r\n"), home + "/Docs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(config);
    // mkfifo and symlink need the parent folder and fail if the name is taken, so each case starts
    // with .config empty.
    fs::create_directories(config);
    c.make();
    // Opening a pipe that has no writer blocks, and /dev/zero has no end, so the first call runs
    // under a limit of 10. The direct call below is reached only when that one has come back.
    ASSERT_TRUE(finishes_within(10, [&] {
      if (DocumentsFolder() != c.want) _exit(1);
    })) << "held the start, or gave another folder";
    EXPECT_EQ(DocumentsFolder(), c.want);
  }
}

TEST_F(DesktopFolderTest, ConfigHomeNamesWhereUserDirsLie) {
  user_dirs("XDG_DOCUMENTS_DIR=\"$HOME/in-dot-config\"\n");
  user_dirs("XDG_DOCUMENTS_DIR=\"$HOME/in-config-home\"\n", home + "/cfg");
  {
    // The inner block ends the setting, so the variable is unset again before the relative path is
    // tried.
    ScopedEnv config{"XDG_CONFIG_HOME", home + "/cfg"};
    EXPECT_EQ(DocumentsFolder(), home + "/in-config-home");
  }
  // A relative path is passed over and ~/.config used, although that file names another folder.
  ScopedEnv relative{"XDG_CONFIG_HOME", "cfg"};
  EXPECT_EQ(DocumentsFolder(), home + "/in-dot-config");
}

TEST_F(DesktopFolderTest, MadeOnFirstStartAndEnteredEachTime) {
  // EnterDesktopFolder changes the directory of the whole process, which would otherwise carry
  // over into later tests.
  InDirectory keep{home};
  std::string folder = home + "/Documents/Velmar";
  ASSERT_TRUE(EnterDesktopFolder());
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(fs::current_path(), fs::path(folder));
  std::ofstream(folder + "/mine.vlm") << "kept";
  // Leaving the folder first makes the second call prove that it enters a folder already there,
  // with the file in it kept.
  ASSERT_EQ(chdir(home.c_str()), 0);
  ASSERT_TRUE(EnterDesktopFolder());
  EXPECT_EQ(fs::current_path(), fs::path(folder));
  EXPECT_TRUE(fs::exists(folder + "/mine.vlm"));
}

TEST_F(DesktopFolderTest, NoPlaceForTheFolderIsRefused) {
  InDirectory keep{home};
  // An ordinary file named Documents makes it impossible to create a folder below it.
  std::ofstream(home + "/Documents") << "a file where the folder should be";
  testing::internal::CaptureStderr();
  EXPECT_FALSE(EnterDesktopFolder());
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.rfind("velmar: cannot make the folder " + home + "/Documents/Velmar: ", 0), 0u) << said;
  // A refused start must leave the current directory where it was.
  EXPECT_EQ(fs::current_path(), fs::path(home));
}

}  // namespace
