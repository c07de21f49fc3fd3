/*
 * Writes an output of the program, alone or as part of a batch, and answers with a sentence for
 * the user, empty when there is nothing to report. WriteOutput and AddOutput first turn away a
 * test file's name, then pass on the rules from OutputRules, which, except for a report, judge an
 * existing file by whether its first bytes look like the same kind. OutputRefusal makes these
 * checks without writing, and OutputProblem words the result for all three.
 */
#include "files/output.h"

#include <cerrno>
#include <string_view>

#include "files/testname.h"

namespace {

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The head with the blanks and a byte-order mark before the first character
// left out.
std::string_view trimmed(std::string_view head) {
  if (starts_with(head, "\xEF\xBB\xBF")) head.remove_prefix(3);
  // A head of blanks alone comes out empty and matches no prefix, so such a file counts as another
  // kind, whereas of_kind accepts a file with no bytes at all.
  std::size_t first = head.find_first_not_of(" \t\r\n");
  return first == std::string_view::npos ? std::string_view() : head.substr(first);
}

// True when an existing file beginning with `head` is an output of this
// kind (or empty: nothing to lose).
bool of_kind(OutputKind kind, std::string_view head) {
  if (head.empty()) return true;
  switch (kind) {
    case OutputKind::Report: return true;  // as F8 always wrote it, over any regular file
    case OutputKind::Json: return starts_with(trimmed(head), "{");
    case OutputKind::Csv:  // the zones, the profile, a series' positions
      return starts_with(head, "zone,") || starts_with(head, "point,") || starts_with(head, "file,position");
    case OutputKind::Png: return starts_with(head, "\x89PNG\r\n\x1a\n");
    case OutputKind::Svg: return starts_with(trimmed(head), "<?xml") || starts_with(trimmed(head), "<svg");
  }
  return false;
}

std::string name_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

const char* OutputKindName(OutputKind kind) {
  switch (kind) {
    case OutputKind::Report: return "a report";
    case OutputKind::Json: return "a JSON file";
    case OutputKind::Csv: return "a CSV table";
    case OutputKind::Png: return "a PNG picture";
    case OutputKind::Svg: return "an SVG drawing";
  }
  return "an output";
}

WriteRules OutputRules(OutputKind kind) {
  WriteRules r;
  // A report gets no such test. The lambda captures kind by value because the rules outlive this
  // call.
  if (kind != OutputKind::Report) r.replaces = [kind](std::string_view head) { return of_kind(kind, head); };
  return r;
}

std::string OutputProblem(const std::string& path, OutputKind kind, WriteResult result, int error) {
  switch (result) {
    case WriteResult::Written: return "";
    case WriteResult::OtherKind:
      return path + " is not " + OutputKindName(kind) + " of Velmar's; it is never replaced";
    case WriteResult::NotAFile: return path + " is not a regular file; nothing is written there";
    case WriteResult::LinkOut: return path + " is a link out of its folder; it is not followed";
    case WriteResult::Exists:
    case WriteResult::Failed: break;
  }
  return "cannot write " + path + ": " + WriteProblem(result, error);
}

std::string OutputRefusal(const std::string& path, OutputKind kind) {
  if (HasTestExtension(name_of(path)))
    return path + " is a test file's name; " + OutputKindName(kind) + " is never written over a test";
  WriteResult r = CheckTarget(path.c_str(), OutputRules(kind));
  // A check that ends in Failed is not a refusal: the answer is empty, and the failure is left for
  // the write itself to report.
  return r == WriteResult::Failed ? "" : OutputProblem(path, kind, r, errno);
}

std::string WriteOutput(const std::string& path, std::string_view bytes, OutputKind kind) {
  if (HasTestExtension(name_of(path))) return OutputRefusal(path, kind);
  WriteResult r = WriteWholeFile(path.c_str(), bytes, OutputRules(kind));
  // errno is passed on straight after the write, since another library call in between could
  // change it.
  return OutputProblem(path, kind, r, errno);
}

std::string AddOutput(WriteBatch& batch, const std::string& path, std::string_view bytes, OutputKind kind) {
  if (HasTestExtension(name_of(path))) return OutputRefusal(path, kind);
  WriteResult r = batch.Add(path.c_str(), bytes, OutputRules(kind));
  return OutputProblem(path, kind, r, errno);
}
