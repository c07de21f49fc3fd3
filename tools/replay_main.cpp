// velmar-replay SCRIPT [--shots DIR] [--hold]: runs Velmar headless in the
// current directory with its keys taken from SCRIPT.  SIGTERM, SIGHUP and
// SIGINT end it in order, as they end the window.

#include <cstdio>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/signals.h"
#include "files/picture_file.h"
#include "platform/backend_script.h"
#include "platform/disk.h"
#include "platform/graphics.h"
#include "platform/png_write.h"
#include "tools/script.h"

namespace {

// Far more keys than any script holds.
constexpr std::size_t MaxScriptBytes = 16 << 20;

int usage() {
  std::fprintf(stderr, "usage: velmar-replay SCRIPT [--shots DIR] [--hold]\n");
  return 2;
}

Session session;

// `status`, or 1 when the standard output could not be written.
int Finished(int status) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
  std::fprintf(stderr, "velmar-replay: cannot write to the standard output\n");
  return status == 0 ? 1 : status;
}

}  // namespace

int main(int argc, char** argv) {
  std::string script_path, shots;
  bool hold = false;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    if (a == "--shots" && i + 1 < argc) shots = argv[++i];
    else if (a == "--hold") hold = true;
    else if (script_path.empty() && a.rfind("--", 0) != 0) script_path = a;
    else return usage();
  }
  if (script_path.empty()) return usage();
  std::string text;
  if (ReadWholeFile(script_path.c_str(), MaxScriptBytes, &text) != ReadStatus::Read) {
    std::fprintf(stderr, "velmar-replay: cannot read %s\n", script_path.c_str());
    return 2;
  }
  std::vector<ScriptStep> steps;
  std::string bad;
  if (!parse_script(text, steps, bad)) {
    std::fprintf(stderr, "velmar-replay: unknown token: %s\n", bad.c_str());
    return 2;
  }
  std::string folder = shots.empty() ? "." : shots;
  if (LookAt(folder.c_str()).kind != FileKind::Folder) {
    std::fprintf(stderr, "velmar-replay: --shots %s: no such folder\n", folder.c_str());
    return 2;
  }
  CatchEndSignals();
  // A shot that could not be written fails the run, after it has ended.
  bool shots_lost = false;
  auto take_shot = [&folder, &shots_lost](const std::string& name) {
    std::string path = folder + "/" + name + ".png";
    if (WritePicture(path, png_of_screen(framebuffer()))) return;
    std::fprintf(stderr, "velmar-replay: shot %s: cannot write %s\n", name.c_str(), path.c_str());
    shots_lost = true;
  };
  script_backend_start(std::move(steps), take_shot, hold);
  try {
    RunVelmar(session);
  } catch (const KeysExhausted&) {
    std::printf("waiting\n");
    return Finished(shots_lost ? 1 : 0);
  }
  for (const std::string& name : script_pending_shots())
    std::fprintf(stderr, "velmar-replay: shot %s asked for after the end\n", name.c_str());
  std::printf("ended\n");
  int written = Finished(shots_lost ? 1 : 0);  // before a signal ends the program
  int status = EndStatus();
  return status != 0 ? status : written;
}
