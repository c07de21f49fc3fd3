// Test support: the record the tests hold, and how a failing check prints
// keys and screens.
#pragma once

#include <ostream>

#include "core/key.h"
#include "core/record.h"
#include "core/screen.h"
#include "core/session.h"

// The parts of a session joined, so that a field reads by its own name
// (t.Nmask, t.Zpoint, t.Fname) and t stands for any part it is handed as
// (SetupPanel(t, t, MaskValid)).  Its keys lead to the program's screens.
struct TestRecord : TestDescription, Reduction, ScreenState, Folder {
  TestRecord();
};

// A session holding the parts of t, and the parts of a session as a record.
Session session_of(const TestRecord& t);
TestRecord record_of(const Session& s);

// "Function 4", "Special Enter", "Motion Up", "Char 'A'", "Extended 47".
void PrintTo(const Key& k, std::ostream* os);
// "Setup", "Exit" ...
void PrintTo(ScreenId id, std::ostream* os);
