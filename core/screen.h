// The screens: what the user looks at, and where a key leads.
#pragma once

#include <span>

#include "core/key.h"

enum class ScreenId : unsigned char {
  Intro,        // the welcome box at start-up
  Load,         // F1: load a test or begin a new one
  Setup,        // F2: the mirror and the zone mask
  Readings,     // F3: the knife-edge readings
  Surface,      // F4: surface error
  Transverse,   // F5: transverse error
  Diffraction,  // F6: diffraction profile
  Stars,        // F7: simulated star images
  Report,       // F8: writes the report, then the screen shown is drawn again
  Save,         // the save panel, before another test or the end
  Recover,      // at start-up, the offer of a test's unsaved changes
  Help,         // a help page over any of them
  Exit,         // Esc: no screen, the program ends
  Conic,        // Alt+C: the readings against the desired and the best-fit conic
  Views,        // Alt+V: the simulated views of the knife edge and the grating
  MaskDesigner,  // Alt+M: a Couder mask of equal-area zones, and a perfect mirror's readings
  // A new screen: its entry here, and its row (key, function) in the table
  // of app/screens.cpp.
};

// The screens that draw the key menu at the bottom, whose entries a click
// presses.
constexpr bool has_key_menu(ScreenId v) {
  return v == ScreenId::Setup || v == ScreenId::Readings || v == ScreenId::Surface ||
         v == ScreenId::Transverse || v == ScreenId::Diffraction || v == ScreenId::Stars ||
         v == ScreenId::Conic || v == ScreenId::Views;
}

// The analysis screens, whose Up and Down (and the mouse wheel) step the
// focus offset.
constexpr bool steps_offset(ScreenId v) {
  return v == ScreenId::Surface || v == ScreenId::Transverse || v == ScreenId::Diffraction ||
         v == ScreenId::Stars;
}

// The screens from which the keys of other screens lead there: all but the
// intro, the file panels (load and save) and a help page.
constexpr bool takes_screen_keys(ScreenId v) {
  return v != ScreenId::Intro && v != ScreenId::Load && v != ScreenId::Save &&
         v != ScreenId::Recover && v != ScreenId::Help && v != ScreenId::Exit;
}

struct Session;

// A screen that a key leads to, and what shows it.
struct ScreenRow {
  ScreenId id;
  Key key;                 // the key that leads there from the screens with a key menu
  void (*run)(Session&);   // shows it; leaves Navigation::next set
};

// Where the user is, and where the key that left a screen leads.
struct Navigation {
  ScreenId shown = ScreenId::Intro;    // what the user looks at: the screen, a panel, a help page
  ScreenId next = ScreenId::Load;      // the screen to show next
  std::span<const ScreenRow> screens;  // the screens the keys lead to (app's table)

  // The row of the screen that k leads to from the screen shown, or null.
  constexpr const ScreenRow* row_of(Key k) const {
    if (!takes_screen_keys(shown)) return nullptr;
    for (const ScreenRow& r : screens)
      if (r.key == k) return &r;
    return nullptr;
  }

  // True when k leaves the screen shown: Esc, any function key, or the key
  // of a screen that leads from it.
  constexpr bool leaves(Key k) const {
    return k.is(Special::Esc) || k.function() > 0 || row_of(k) != nullptr;
  }

  // Where k leads: nowhere (Exit) for Esc, the screen of its row, and the
  // screen shown, drawn anew, for any other function key (F9, F10, Shift,
  // Ctrl or Alt with one).
  constexpr ScreenId destination(Key k) const {
    if (k.is(Special::Esc)) return ScreenId::Exit;
    if (const ScreenRow* r = row_of(k)) return r->id;
    return shown;
  }

  // When k leaves the screen shown, sets next to where it leads and
  // answers true.
  constexpr bool leave_on(Key k) {
    if (!leaves(k)) return false;
    next = destination(k);
    return true;
  }
};
