// PNG files of the framebuffer, in the 16-colour palette.
#pragma once

#include <string>

#include "platform/graphics.h"

// fb as the bytes of a 640 x 480 RGB PNG; empty when it cannot be encoded.
std::string png_bytes(const Framebuffer& fb);

// Writes fb as that PNG, whole (platform/disk); false when the file cannot
// be written.
bool write_png(const char* path, const Framebuffer& fb);
