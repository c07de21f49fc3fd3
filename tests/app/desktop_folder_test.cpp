// The folder of a start from the desktop menu: DOCUMENTS/Velmar, DOCUMENTS
// named by the user's user-dirs.dirs or else ~/Documents.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/desktop_folder.h"
#include "tests/support/files.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable (or unsets it, for nullopt) while it lives.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class DesktopFolderTest : public ::testing::Test {
 protected:
  std::string home = make_temp_dir();
  ScopedEnv h{"HOME", home};
  ScopedEnv c{"XDG_CONFIG_HOME", std::nullopt};

  void user_dirs(const std::string& text, const std::string& config = "") {
    std::string dir = config.empty() ? home + "/.config" : config;
    fs::create_directories(dir);
    std::ofstream(dir + "/user-dirs.dirs") << text;
  }
};

TEST_F(DesktopFolderTest, DocumentsFromUserDirsElseHomeDocuments) {
  struct Case {
    const char* file;  // user-dirs.dirs, null for none
    std::string want;
  } cases[] = {
      {nullptr, home + "/Documents"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", home + "/Dokumente"},
      {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
       "XDG_DOCUMENTS_DIR=\"/srv/papers\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n",
       "/srv/papers"},
      {"XDG_DOCUMENTS_DIR=\"$HOME\"\n", home},
      {"# XDG_DOCUMENTS_DIR=\"$HOME/commented\"\n", home + "/Documents"},
      {"XDG_DOCUMENTS_DIR=\"relative/docs\"\n", home + "/Documents"},
      {"XDG_DOCUMENTS_DIR=$HOME/unquoted\n", home + "/Documents"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/open\n", home + "/Documents"},
      {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", home + "/Documents"},
      {"XDG_DOCUMENTS_DIR=\"\"\n", home + "/Documents"},
  };
  for (const Case& k : cases) {
    fs::remove_all(home + "/.config");
    if (k.file) user_dirs(k.file);
    EXPECT_EQ(DocumentsFolder(), k.want) << (k.file ? k.file : "no user-dirs.dirs");
    EXPECT_EQ(DesktopFolder(), k.want + "/Velmar") << (k.file ? k.file : "no user-dirs.dirs");
  }
}

TEST_F(DesktopFolderTest, ConfigHomeNamesWhereUserDirsLie) {
  user_dirs("XDG_DOCUMENTS_DIR=\"$HOME/in-dot-config\"\n");
  user_dirs("XDG_DOCUMENTS_DIR=\"$HOME/in-config-home\"\n", home + "/cfg");
  {
    ScopedEnv config{"XDG_CONFIG_HOME", home + "/cfg"};
    EXPECT_EQ(DocumentsFolder(), home + "/in-config-home");
  }
  ScopedEnv relative{"XDG_CONFIG_HOME", "cfg"};
  EXPECT_EQ(DocumentsFolder(), home + "/in-dot-config");
}

TEST_F(DesktopFolderTest, MadeOnFirstStartAndEnteredEachTime) {
  InDirectory keep{home};
  std::string folder = home + "/Documents/Velmar";
  ASSERT_TRUE(EnterDesktopFolder());
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(fs::current_path(), fs::path(folder));
  std::ofstream(folder + "/mine.vlm") << "kept";
  ASSERT_EQ(chdir(home.c_str()), 0);
  ASSERT_TRUE(EnterDesktopFolder());
  EXPECT_EQ(fs::current_path(), fs::path(folder));
  EXPECT_TRUE(fs::exists(folder + "/mine.vlm"));
}

TEST_F(DesktopFolderTest, NoPlaceForTheFolderIsRefused) {
  InDirectory keep{home};
  std::ofstream(home + "/Documents") << "a file where the folder should be";
  testing::internal::CaptureStderr();
  EXPECT_FALSE(EnterDesktopFolder());
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.rfind("velmar: cannot make the folder " + home + "/Documents/Velmar: ", 0), 0u) << said;
  EXPECT_EQ(fs::current_path(), fs::path(home));
}

}  // namespace
