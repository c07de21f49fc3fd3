// The photo series the Alt+P screen can read.
#pragma once

#include "screens/photos_screen.h"

// Natively, the folders of the working folder that hold a positions.csv,
// each read from the disk.  The web edition has none of its own yet: its
// page decodes photographs in the browser and hands the reader their pixels.
PhotoSeriesSource PhotoSeriesAtHand();
