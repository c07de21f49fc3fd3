// Test support: temporary folders, whole files and the example tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

// A fresh empty folder under /tmp, removed when the test process ends.
std::string make_temp_dir();

// The current directory is `dir` while this object lives.
struct InDirectory {
  explicit InDirectory(const std::string& dir);
  ~InDirectory();
  std::string previous;
};

// A fixture whose test runs in a fresh folder of its own, removed after
// the test.  TearDown then SetUp gives a fresh folder within a test.
class InTempDir : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string home_;
  std::string dir_;
};

// The bytes of the file, empty when it cannot be read.
std::string ReadBytes(const std::string& path);

// Replaces the file by `bytes`.
void WriteBytes(const std::string& path, const std::string& bytes);

bool FileExists(const std::string& path);

// The names in the folder, sorted, one a line; the program's own folder
// .velmar (the history and the recovery copies) is left out.
std::string Listing(const std::string& dir = ".");

// Sets or clears the immutable attribute, which stops even root (the tests
// may run as root).  False where the file system has no such attribute.
bool SetImmutable(const std::string& path, bool on);

// A path inside the source tree.
std::string SourcePath(const std::string& rel);

// Copies examples/NAME (a test, or bessel.dat) into `dir`.
void CopyExample(const std::string& name, const std::string& dir);

// The 8-inch example's text with Nmask replaced, so that files can be told
// apart after a load.
std::string TestText(int nmask);

// Writes a test file with the given modification time (seconds).
void MakeTest(const std::string& name, long sec, const std::string& text);
