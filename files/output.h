// What the program writes besides the tests: reports, exports, pictures and
// drawings.  Each is written whole (the one writer of platform/disk), and
// never over a test or any file of another kind: an existing file is
// replaced only by an output of its own kind.  A link is followed only to
// a file of its own folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk.h"

enum class OutputKind {
  Report,  // NAME.res, as F8 writes it
  Json,
  Csv,
  Png,
  Svg,
};

// The kind in words: "a report", "a JSON file", "a PNG picture" ...
const char* OutputKindName(OutputKind kind);

// The rules of the writer for an output of this kind.
WriteRules OutputRules(OutputKind kind);

// Empty when nothing that stands at `path` forbids an output of this kind
// there (the disk may still refuse it); otherwise why not, in a sentence
// that names it: a test file's name (any ".vlm", whether the file exists or
// not), a file of another kind, no regular file, a link out of its folder.
std::string OutputRefusal(const std::string& path, OutputKind kind);

// Writes `bytes` to `path` whole; empty when written, otherwise why not.
std::string WriteOutput(const std::string& path, std::string_view bytes, OutputKind kind);

// The same into a batch, made durable with the others at its commit.
std::string AddOutput(WriteBatch& batch, const std::string& path, std::string_view bytes, OutputKind kind);

// An encoded picture's bytes as the writer takes them.
inline std::string_view Bytes(const std::vector<std::uint8_t>& png) {
  return {reinterpret_cast<const char*>(png.data()), png.size()};
}

// Why a writer's result other than Written: the sentence of OutputRefusal
// where it applies, else "cannot write PATH: the system's reason".
std::string OutputProblem(const std::string& path, OutputKind kind, WriteResult result, int error);
