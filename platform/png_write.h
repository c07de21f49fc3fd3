// PNG files of the framebuffer, in the 16-colour palette.
#pragma once

#include "platform/graphics.h"

// Writes fb as a 640 x 480 RGB PNG; false when the file cannot be written.
bool write_png(const char* path, const Framebuffer& fb);
