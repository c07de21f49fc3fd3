/*
 * Carries one mask design from typed options to printed table, drawing and test file. RunMask
 * reads and judges the options, then checks the names of both files, so that a bad value or a
 * taken name stops it before the table is printed. Only then does it fill one TestDescription,
 * which the table, the drawing and the test are all made from. Each step hands back an exit
 * status, and the first that is not ExitDone ends the run. Messages go out through complain,
 * results to standard output.
 */
#include <cstdio>
#include <memory>
#include <optional>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/mask.h"
#include "analysis/mask_design.h"
#include "app/command_line.h"
#include "app/mask_options.h"
#include "app/subcommands.h"
#include "files/testname.h"
#include "files/output.h"

namespace {

constexpr const char* Name = "velmar mask";

// Says in one line why the command stops, and gives its exit status.
int stop(int status, const std::string& message) {
  // The message is passed as an argument, not as the format, because it can hold a typed file name
  // with a percent sign in it.
  complain(Name, "%s", message.c_str());
  return status;
}

// Bad values end with ExitUsage; files that are refused or fail to be written end with ExitFailed
// through refused below.
int bad_input(const std::string& message) { return stop(ExitUsage, message); }
int refused(const std::string& message) { return stop(ExitFailed, message); }

const char* unit_name(int Unit) { return Unit != 0 ? "in" : "mm"; }

void print_table(const MaskOptions& r, const TestDescription& d) {
  const char* u = unit_name(d.Unit);
  // Radii to a micrometre or a ten-thousandth of an inch, readings to a
  // tenth of that.
  const char* radius = d.Unit != 0 ? "%.4f" : "%.3f";
  // Each cell is 11 wide to stand under the headings, which follow the four columns of the zone
  // number.
  const char* radius_cell = d.Unit != 0 ? "%11.4f" : "%11.3f";
  const char* reading_cell = d.Unit != 0 ? "%11.5f" : "%11.4f";
  // The focal length is half the radius of curvature, hence the 2: a diameter of 200 and a radius
  // of curvature of 2400 print as f/6.00.
  std::printf(
      "Couder mask of a mirror of diameter %g %s, radius of curvature %g %s (f/%.2f), "
      "desired conic %g\n",
      d.Diam, u, d.RoC, u, d.RoC / (2 * d.Diam), d.Def);
  std::printf("%d zones of equal area from radius %g %s to the edge; openings ", d.Nmask,
              r.m.FirstInner, u);
  std::printf(radius, r.m.Opening);
  std::printf(" %s above and below the centre\n", u);
  std::printf("Zone count: %s\n", ZoneRule(r).c_str());
  std::printf(
      "Readings of a perfect surface: knife edge from the centre of curvature, %s, "
      "away from the mirror positive\n\n",
      u);
  std::printf("Zone      Inner      Outer  Effective      Fixed     Moving\n");
  // Rows of d.Mask count from 1, and each holds the inner radius, then the outer. The last
  // argument of PerfectReading picks the source, 0 fixed and 1 moving, in the order of the
  // headings.
  for (int z = 1; z <= d.Nmask; z++) {
    double h = EffectiveRadius(d, z);
    std::printf("%4d", z);
    for (double v : {d.Mask[z][0], d.Mask[z][1], h}) std::printf(radius_cell, v);
    std::printf(reading_cell, PerfectReading(h, d.Def, d.RoC, 0));
    std::printf(reading_cell, PerfectReading(h, d.Def, d.RoC, 1));
    std::printf("\n");
  }
}

// Writes the drawing's pages, each whole, made durable together; their
// files, or the status of a failure.
int write_drawing(const MaskOptions& r, const TestDescription& d, std::vector<std::string>& files) {
  std::vector<std::string> pages = MaskDrawing(r, d);
  WriteBatch batch;
  for (std::size_t k = 0; k < pages.size(); k++) {
    std::string file = PageFileName(r.svg, static_cast<int>(k), static_cast<int>(pages.size()));
    // Add only collects the page under the output rules; Commit below finishes them all. A page
    // refused here therefore returns before any page is committed. OutputProblem is given errno
    // before another call can change it.
    WriteResult added = batch.Add(file.c_str(), pages[k], OutputRules(OutputKind::Svg));
    if (added == WriteResult::Failed) return refused(file + " could not be written");
    if (added != WriteResult::Written) return refused(OutputProblem(file, OutputKind::Svg, added, errno));
    files.push_back(file);
  }
  // The list of files is already full here, so the caller may use it only when the status is
  // ExitDone.
  for (const WriteBatch::Outcome& o : batch.Commit())
    if (o.result != WriteResult::Written) return refused(o.path + " could not be written");
  return ExitDone;
}

// Zones too narrow for the file are a bad input; any other failure a
// refusal.
int write_test(const MaskOptions& r, const TestDescription& d) {
  NewMaskTest result = WriteMaskTest(r, d);
  switch (result) {
    case NewMaskTest::Made: return ExitDone;
    case NewMaskTest::TooNarrow: return bad_input(NewMaskTestMessage(result, r.test));
    case NewMaskTest::Exists:
    case NewMaskTest::Failed:
    case NewMaskTest::Unreadable: break;
  }
  return refused(NewMaskTestMessage(result, r.test));
}

// An empty message means no problem, from ReadMaskOptions, MaskProblem and OutputRefusal alike.
// MaskProblem comes second because it needs the defaults that ReadMaskOptions fills in.
int RunMask(const MaskFields& typed) {
  MaskOptions r;
  std::string message = ReadMaskOptions(typed, r);
  if (!message.empty()) return bad_input(message);
  message = MaskProblem(r);
  if (!message.empty()) return bad_input(message);

  // A test file of that name, in any case, is never replaced.
  if (r.test[0] != '\0') {
    // CheckTestName gets a copy, so r.test keeps the name that write_test uses later.
    char name[NameLen];
    std::memcpy(name, r.test, NameLen);
    NameState state = CheckTestName(name);
    // A name whose file cannot be read counts as taken and gets the same message.
    if (state == NameState::Exists || state == NameState::Unreadable)
      return refused(NewMaskTestMessage(NewMaskTest::Exists, name));
    if (state == NameState::Invalid)
      return refused(std::string(r.test) + " cannot be made in this folder");
  }

  // Nor is a test, or any file that is no drawing, replaced by the drawing.
  if (!r.svg.empty()) {
    // Only the name as typed is checked here. The names of several pages depend on the number of
    // sheets, known once the drawing is made, and batch.Add applies the output rules to each of
    // them.
    std::string why = OutputRefusal(r.svg, OutputKind::Svg);
    if (!why.empty()) return refused(why);
  }

  TestDescription d;
  DescribeMaskTest(r.m, d);
  print_table(r, d);
  if (!r.svg.empty() || r.test[0] != '\0') std::printf("\n");
  if (!r.svg.empty()) {
    std::vector<std::string> files;
    // The drawing comes before the test: if it fails, no test is made, but if the test fails, the
    // finished drawing stays.
    int status = write_drawing(r, d, files);
    if (status != ExitDone) return status;
    if (files.size() == 1) {
      std::printf("Mask drawing: %s (print it at 100 %%, without fitting to the page)\n",
                  files[0].c_str());
    } else {
      std::printf("Mask drawing: %zu pages,", files.size());
      for (const std::string& f : files) std::printf(" %s", f.c_str());
      std::printf(" (print them at 100 %%, without fitting to the page; join them at the marks)\n");
    }
  }
  if (r.test[0] != '\0') {
    int status = write_test(r, d);
    if (status != ExitDone) return status;
    std::printf("New test: %s (its setup panel, F2, shows the zones)\n", r.test);
  }
  return ExitDone;
}

}  // namespace

// Only declares the options; the returned function does the work once the command line has been
// read into them. It holds c by reference, so c must outlive it.
SubcommandRun mask_command(Command& c) {
  // The values as typed, and which were given.
  struct Typed {
    std::string diameter, roc, unit, zones, conic, first_inner, opening, svg, test, paper;
  };
  // The options keep the addresses of these strings after this function returns. The returned
  // function shares ownership of them, which keeps the addresses valid until it has run.
  auto t = std::make_shared<Typed>();
  c.usage("velmar mask --diameter D --roc R [options]",
          "The Couder mask of a new mirror: its zones and the readings of a perfect surface.");
  c.value("--diameter", "D", "the mirror's optical diameter", &t->diameter);
  c.value("--roc", "R", "its radius of curvature", &t->roc);
  c.value("--unit", "mm|in", "the unit of every length (mm)", &t->unit);
  c.value("--zones", "N", "zones of equal area, 2 to 15 (suggested from the diameter)", &t->zones);
  c.value("--conic", "K", "the desired conic constant (-1, a paraboloid)", &t->conic);
  c.value("--first-inner", "X", "the inner radius of zone 1 (0)", &t->first_inner);
  c.value("--opening", "H", "the half-height of each opening (a third of the mirror's radius)",
          &t->opening);
  c.value("-o", "FILE.svg", "the mask, drawn for printing at true size", &t->svg);
  c.value("--test", "NAME", "the new test NAME.vlm, never over an existing test", &t->test);
  c.value("--paper", "a4|letter", "the sheets the drawing prints on (a4)", &t->paper);
  return [&c, t] {
    // Keeps an option that was not given apart from one given as empty text: -o with an empty name
    // must reach ReadMaskOptions and be refused, not pass as no drawing.
    auto field = [&c](const char* option, const std::string& text) {
      return c.given(option) ? std::optional<std::string>(text) : std::nullopt;
    };
    // The fields are filled by position and all have one type, so the compiler cannot catch two
    // that are swapped. Keep the order of MaskFields.
    MaskFields typed{field("--diameter", t->diameter), field("--roc", t->roc),
                     field("--unit", t->unit),         field("--zones", t->zones),
                     field("--conic", t->conic),       field("--first-inner", t->first_inner),
                     field("--opening", t->opening),   field("-o", t->svg),
                     field("--test", t->test),         field("--paper", t->paper)};
    return RunMask(typed);
  };
}
