// libFuzzer target: the key decoder and the two field editors fed any bytes.
//
// The first byte picks the editor and its width, the rest is the key stream.
// Whatever the keys, an editor returns only with a finite number or a text
// within its limit, and never writes outside its buffer or the screen.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/backend_script.h"
#include "platform/graphics.h"
#include "ui/box.h"
#include "platform/pc_keys.h"
#include "ui/fields.h"
#include "ui/input.h"

namespace {

// Keys that lead to screens, as the main loop's table has them.
constexpr ScreenRow Rows[] = {
    {ScreenId::Surface, function_key(4), nullptr},
    {ScreenId::Stars, extended_key(alt_scan('v')), nullptr},
};
constexpr Navigation Nav{ScreenId::Setup, ScreenId::Setup, Rows};

// A key of its kind: codes in their ranges, Space and the other special
// bytes never typed characters.
bool well_formed(Key k) {
  switch (k.kind) {
    case KeyKind::Char: return k.code >= 0 && k.code <= 255 && !Nav.leaves(k);
    case KeyKind::Special: return k.code >= 1 && k.code <= 8;
    case KeyKind::Motion: return k.code >= 1 && k.code <= 14;
    case KeyKind::Function: return k.code >= 1 && k.code <= 40 && Nav.leaves(k);
    case KeyKind::Extended: return k.code >= 0 && k.code <= 255;
    case KeyKind::None: return false;
  }
  return false;
}

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  std::vector<ScriptStep> steps;
  for (std::size_t i = 2; i < size; i++) steps.push_back({data[i], ""});
  script_backend_start(std::move(steps));
  initgraph();
  const box B = MakeTextBox(data[1] * 3 - 100, 400 + data[1] % 90, Editing, 10);
  int N = 1 + data[1] % 8;
  double x = (data[0] & 8) ? -1234.5678e-7 : 96.5;
  char S[80] = "12";
  Navigation nav = Nav;
  try {
    switch (data[0] % 3) {
      case 0:
        check(well_formed(Input_double(nav, B, B, &x, N)));
        check(std::isfinite(x));
        break;
      case 1:
        check(well_formed(Input_string(nav, B, S, N)));
        check(std::strlen(S) <= static_cast<std::size_t>(N) || std::strcmp(S, "12") == 0);
        break;
      default:
        for (;;) check(well_formed(read_key(nav)));
    }
  } catch (const KeysExhausted&) {
  }
  return 0;
}
