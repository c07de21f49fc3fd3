// The mask designer of the web page: the page's form read as the options of
// `velmar mask`, so that the same fields give the same messages, the same
// drawing and the same new test as the command line.  The page calls these
// functions (the link exports them) while the program waits for a key.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "analysis/mask.h"
#include "analysis/mask_design.h"
#include "app/mask_options.h"
#include "files/testfile.h"

namespace {

MaskOptions options;
TestDescription test;
std::vector<std::string> drawing;  // its pages
std::string test_text;
std::string message;
std::string readings;

// A field of the form: null for an option not given.
std::optional<std::string> field(const char* value) {
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

// The fields as the options, checked; the message when they are not fit.
bool design(const MaskFields& typed) {
  options = MaskOptions{};
  message = ReadMaskOptions(typed, options);
  if (message.empty()) message = MaskProblem(options);
  if (!message.empty()) return false;
  test = TestDescription{};
  DescribeMaskTest(options.m, test);
  drawing = MaskDrawing(options, test);
  return true;
}

}  // namespace

// Designs the mask of the form's fields, each as typed (unit "mm" or "in",
// paper "a4" or "letter"; null for an option not given: zones, first inner
// radius, paper, and the name where the page needs none).  1 when designed:
// web_mask_pages() pages are then drawn, web_mask_page("1") the first; 0
// when the fields are not fit: web_mask_message() says why.
extern "C" int web_mask_design(const char* diameter, const char* roc, const char* unit,
                               const char* zones, const char* first_inner, const char* paper,
                               const char* name) {
  drawing.clear();
  MaskFields typed;
  typed.diameter = field(diameter);
  typed.roc = field(roc);
  typed.unit = field(unit);
  typed.zones = field(zones);
  typed.first_inner = field(first_inner);
  typed.paper = field(paper);
  typed.test = field(name);
  return design(typed) ? 1 : 0;
}

// The pages of the last design, 0 after one that failed.
extern "C" int web_mask_pages() { return static_cast<int>(drawing.size()); }

// Page `number` (1, 2, ... as text) of the last design, "" beyond its pages.
extern "C" const char* web_mask_page(const char* number) {
  int k = number != nullptr ? std::atoi(number) : 0;
  return k >= 1 && k <= web_mask_pages() ? drawing[static_cast<std::size_t>(k - 1)].c_str() : "";
}

// The zones of the last design and the knife-edge readings a perfect
// surface gives through them, as `velmar mask` prints them: a line per
// zone of its number, inner, outer and effective radius and the readings
// with a fixed and with a moving source, separated by tabs.
extern "C" const char* web_mask_readings() {
  readings.clear();
  if (drawing.empty()) return "";
  const char* radius = test.Unit != 0 ? "%.4f" : "%.3f";
  const char* reading = test.Unit != 0 ? "%.5f" : "%.4f";
  char cell[64];
  auto add = [&](const char* format, double v) {
    std::snprintf(cell, sizeof cell, format, v);
    readings += '\t';
    readings += cell;
  };
  for (int z = 1; z <= test.Nmask; z++) {
    double h = EffectiveRadius(test, z);
    readings += std::to_string(z);
    for (double v : {test.Mask[z][0], test.Mask[z][1], h}) add(radius, v);
    for (int moving : {0, 1}) add(reading, PerfectReading(h, test.Def, test.RoC, moving));
    readings += '\n';
  }
  return readings.c_str();
}

// Why the last design or new test failed.
extern "C" const char* web_mask_message() { return message.c_str(); }

// The file of the new test of the last design, which the page makes with a
// name, or "" when it cannot be made: web_mask_message() then says why.  The
// page puts it in the folder as it imports a file.
extern "C" const char* web_mask_test() {
  test_text.clear();
  if (drawing.empty() || options.test[0] == '\0') {
    message = "the new test needs a name";
    return "";
  }
  std::string text = TestFileText(test);
  NewMaskTest result = CheckMaskTest(text);
  message = NewMaskTestMessage(result, options.test);
  if (result == NewMaskTest::Made) test_text = std::move(text);
  return test_text.c_str();
}

// The name of the new test's file: the name given, with ".vlm" when it has
// no such ending.
extern "C" const char* web_mask_test_name() { return options.test; }
