#include <cstdio>
#include <memory>
#include <optional>
#include <cstring>
#include <string>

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
  complain(Name, "%s", message.c_str());
  return status;
}

int bad_input(const std::string& message) { return stop(ExitUsage, message); }
int refused(const std::string& message) { return stop(ExitFailed, message); }

const char* unit_name(int Unit) { return Unit != 0 ? "in" : "mm"; }

void print_table(const MaskOptions& r, const TestDescription& d) {
  const char* u = unit_name(d.Unit);
  // Radii to a micrometre or a ten-thousandth of an inch, readings to a
  // tenth of that.
  const char* radius = d.Unit != 0 ? "%.4f" : "%.3f";
  const char* radius_cell = d.Unit != 0 ? "%11.4f" : "%11.3f";
  const char* reading_cell = d.Unit != 0 ? "%11.5f" : "%11.4f";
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
  for (int z = 1; z <= d.Nmask; z++) {
    double h = EffectiveRadius(d, z);
    std::printf("%4d", z);
    for (double v : {d.Mask[z][0], d.Mask[z][1], h}) std::printf(radius_cell, v);
    std::printf(reading_cell, PerfectReading(h, d.Def, d.RoC, 0));
    std::printf(reading_cell, PerfectReading(h, d.Def, d.RoC, 1));
    std::printf("\n");
  }
}

int write_drawing(const MaskOptions& r, const TestDescription& d) {
  WriteResult written = WriteWholeFile(r.svg.c_str(), MaskDrawing(r, d), OutputRules(OutputKind::Svg));
  if (written == WriteResult::Written) return ExitDone;
  if (written == WriteResult::Failed) return refused(r.svg + " could not be written");
  return refused(OutputProblem(r.svg, OutputKind::Svg, written, errno));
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

int RunMask(const MaskFields& typed) {
  MaskOptions r;
  std::string message = ReadMaskOptions(typed, r);
  if (!message.empty()) return bad_input(message);
  message = MaskProblem(r);
  if (!message.empty()) return bad_input(message);

  // A test file of that name, in any case, is never replaced.
  if (r.test[0] != '\0') {
    char name[NameLen];
    std::memcpy(name, r.test, NameLen);
    NameState state = CheckTestName(name);
    if (state == NameState::Exists || state == NameState::Unreadable)
      return refused(NewMaskTestMessage(NewMaskTest::Exists, name));
    if (state == NameState::Invalid)
      return refused(std::string(r.test) + " cannot be made in this folder");
  }

  // Nor is a test, or any file that is no drawing, replaced by the drawing.
  if (!r.svg.empty()) {
    std::string why = OutputRefusal(r.svg, OutputKind::Svg);
    if (!why.empty()) return refused(why);
  }

  TestDescription d;
  DescribeMaskTest(r.m, d);
  print_table(r, d);
  if (!r.svg.empty() || r.test[0] != '\0') std::printf("\n");
  if (!r.svg.empty()) {
    int status = write_drawing(r, d);
    if (status != ExitDone) return status;
    std::printf("Mask drawing: %s (print it at 100 %%, without fitting to the page)\n",
                r.svg.c_str());
  }
  if (r.test[0] != '\0') {
    int status = write_test(r, d);
    if (status != ExitDone) return status;
    std::printf("New test: %s (its setup panel, F2, shows the zones)\n", r.test);
  }
  return ExitDone;
}

}  // namespace

SubcommandRun mask_command(Command& c) {
  // The values as typed, and which were given.
  struct Typed {
    std::string diameter, roc, unit, zones, conic, first_inner, opening, svg, test;
  };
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
  return [&c, t] {
    auto field = [&c](const char* option, const std::string& text) {
      return c.given(option) ? std::optional<std::string>(text) : std::nullopt;
    };
    MaskFields typed{field("--diameter", t->diameter), field("--roc", t->roc),
                     field("--unit", t->unit),         field("--zones", t->zones),
                     field("--conic", t->conic),       field("--first-inner", t->first_inner),
                     field("--opening", t->opening),   field("-o", t->svg),
                     field("--test", t->test)};
    return RunMask(typed);
  };
}
