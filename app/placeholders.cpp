// Stand-ins for the screens that are not built yet: each shows its title and
// the key menu and returns on Esc or a function key as the real one will.
#include "platform/graphics.h"
#include "screens/analysis_screens.h"
#include "ui/box.h"
#include "ui/keys.h"

namespace {

void StandIn(TestRecord& t, int number, const char* title) {
  t.CurFun = number;
  cleardevice();
  Menu();
  Message(TitleStyle, title, 4, 0);
  int esc = 0;
  do key(&t.motion, &t.special, &t.function, &esc);
  while (t.special != SpEsc && t.function == 0);
}

}  // namespace

void Surface_analysis(TestRecord& t) { StandIn(t, 4, " <F4> Surface Error Analysis -- "); }
void Transverse_analysis(TestRecord& t) { StandIn(t, 5, " <F5> Transverse Error Analysis -- "); }
void Spot_analysis(TestRecord& t) { StandIn(t, 6, " <F6> Spot Diffraction Analysis -- "); }
void Spot_v(TestRecord& t) { StandIn(t, 7, " <F7> Spot Visualization -- "); }
