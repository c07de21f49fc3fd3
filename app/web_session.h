// The session of the program running on the page, for the page's own calls
// into it (they come while the program waits for a key): null before the
// program starts and after it ends.
#pragma once

#include "core/session.h"

Session* WebSession();
