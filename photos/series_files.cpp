/*
 * Turns a series' folder into a reading, each stage resting on the one before. The parsed list
 * names the photographs; the open one, decoded whole, gives the reader its start and fixes the
 * size and box for decoding the stations. Threads then reduce each station to sums, from which the
 * reader finishes in one go. A failure at any stage leaves a message in the result's error, and
 * whatever was filled before it stays.
 */
#include "photos/series_files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "photos/decode.h"
#include "platform/disk.h"

namespace {

// The largest file taken for a photograph: far above a phone's JPEG.
constexpr long long MostPhotoBytes = 512LL << 20;

// The bytes of the regular file `path`; false with `error` when it is
// missing, no regular file (a folder, a pipe: never opened) or unreadable.
bool read_bytes(const std::string& path, std::string* bytes, std::string* error) {
  FileFacts facts = LookAt(path.c_str());
  if (facts.kind == FileKind::None) {
    *error = errno == ENOENT ? "is missing" : std::string("cannot be read: ") + std::strerror(errno);
    return false;
  }
  if (facts.kind != FileKind::Regular) {
    *error = "is no file";
    return false;
  }
  if (facts.size > MostPhotoBytes) {
    *error = "is too large for a photograph (" + std::to_string(facts.size >> 20) + " MB)";
    return false;
  }
  if (ReadWholeFile(path.c_str(), std::size_t(MostPhotoBytes), bytes) != ReadStatus::Read) {
    *error = std::string("cannot be read: ") + std::strerror(errno);
    return false;
  }
  return true;
}

// An empty `dir` gives the bare name, thus the current folder; a slash added there would point at
// the root.
std::string in_folder(const std::string& dir, const std::string& name) {
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

}  // namespace

void ReadSeriesFolder(const std::string& dir, const TestDescription& test, FolderSeries* out) {
  *out = FolderSeries();
  std::string& error = out->result.error;
  std::string text, why;
  if (!read_bytes(in_folder(dir, PositionsFile), &text, &why)) {
    if (LookAt(dir.c_str()).kind != FileKind::Folder)
      error = dir + " is no folder";
    else
      error = dir + " has no " + PositionsFile + " (a header file,position, then a line per photograph)";
    return;
  }
  if (!ParsePositions(text, out->list, &error)) return;
  const SeriesList& list = out->list;
  std::string bytes;
  Photo open;
  if (!read_bytes(in_folder(dir, list.open), &bytes, &why)) {
    error = "the open photograph " + list.open + " " + why;
    return;
  }
  if (!DecodePhoto(bytes, open, &why)) {
    error = "the open photograph " + list.open + ": " + why;
    return;
  }
  // Frees the open photograph's file bytes before the threads load their own.
  bytes = std::string();
  NullReader reader;
  // Begin needs the open image, so it must run before the image is moved out below.
  if (!reader.Begin(test, open.image, &error)) return;
  out->open = std::move(open.image);
  PhotoRequest request;
  request.width = open.width;
  request.height = open.height;
  request.box = reader.Box();

  const std::size_t n = list.stations.size();
  std::vector<StationSums> sums(n);
  std::vector<std::string> errors(n);
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    std::string data, message;
    Photo photo;
    // The atomic counter gives each index to one thread only, so the slots of `sums` and `errors`
    // need no lock.
    for (std::size_t k; (k = next++) < n;) {
      const Station& s = list.stations[k];
      if (!read_bytes(in_folder(dir, s.file), &data, &message)) {
        errors[k] = std::string(PositionsFile) + " line " + std::to_string(s.line) + ": " + s.file + " " + message;
        continue;
      }
      if (!DecodePhoto(data, photo, &message, request)) {
        // The size hint hangs on the wording of DecodePhoto's message; rewording that drops the
        // hint silently.
        errors[k] = s.file + ": " + message +
                    (message.find(" pixels, not ") != std::string::npos ? ", the open photograph's size" : "");
        continue;
      }
      sums[k] = reader.Reduce(photo.image);
    }
  };
  // hardware_concurrency may return 0, which becomes 1. With 16 cores and 5 stations: min(16, 8) =
  // 8, then min(5, 8) = 5 threads.
  const int threads = int(std::min<std::size_t>(
      n, std::max(1u, std::min<unsigned>(std::thread::hardware_concurrency(), MostDecodeThreads))));
  std::vector<std::thread> pool;
  // Counts from 1 because the calling thread works too.
  for (int t = 1; t < threads; t++) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  // The first error in list order is told, whichever thread failed first.
  for (std::size_t k = 0; k < n; k++)
    if (!errors[k].empty()) {
      error = errors[k];
      return;
    }
  for (const Station& s : list.stations) out->positions.push_back(s.position);
  out->result.reading = reader.Finish(sums, out->positions, list.resolution);
  error = SeriesProblem(out->result.reading, out->positions);
}
