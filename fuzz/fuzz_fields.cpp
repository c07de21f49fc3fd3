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
#include "ui/fields.h"
#include "ui/keys.h"

namespace {

TestRecord t;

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
  try {
    switch (data[0] % 3) {
      case 0:
        Input_double(t, B, B, &x, N);
        check(std::isfinite(x));
        break;
      case 1:
        Input_string(t, B, S, N);
        check(std::strlen(S) <= static_cast<std::size_t>(N) || std::strcmp(S, "12") == 0);
        break;
      default:
        for (;;) {
          int m, s, f, esc;
          key(&m, &s, &f, &esc);
          check((m != 0) + (s != 0) + (f != 0) <= 1 && f <= 40 && m <= 14 && s <= 8);
        }
    }
  } catch (const KeysExhausted&) {
  }
  return 0;
}
