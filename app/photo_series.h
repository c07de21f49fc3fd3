// The photo series the Alt+P screen can read.
#pragma once

#include "screens/photos_screen.h"

// Natively, the folders of the working folder that hold a positions.csv,
// each read from the disk.  In the web edition, the series the page read
// last (PageSeriesAtHand): its page decodes the photographs in the browser
// and hands the reader their pixels.
PhotoSeriesSource PhotoSeriesAtHand();

// The web edition's: the series the page read last (app/web_photos.cpp).
PhotoSeriesSource PageSeriesAtHand();
