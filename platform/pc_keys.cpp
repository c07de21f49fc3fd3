/*
 * Finds extended keys by scanning the ExtendedKeys table in order, matching names and DOM codes
 * exactly, case included.
 */
#include "platform/pc_keys.h"

#include <cstring>

// Modifiers are tested strongest first: F1 with Ctrl and Shift held gives 94, not 84.
int extended_scan(const ExtendedKey& key, int mods) {
  if (mods & ModAlt) return key.alt;
  if (mods & ModCtrl) return key.ctrl;
  if (mods & ModShift) return key.shift;
  return key.plain;
}

const ExtendedKey* extended_key_named(const char* name) {
  for (const ExtendedKey& k : ExtendedKeys)
    if (std::strcmp(k.name, name) == 0) return &k;
  return nullptr;
}

const ExtendedKey* extended_key_of_usb(int usb) {
  for (const ExtendedKey& k : ExtendedKeys)
    if (k.usb == usb) return &k;
  return nullptr;
}

const ExtendedKey* extended_key_of_dom(const char* code) {
  for (const ExtendedKey& k : ExtendedKeys)
    if (std::strcmp(k.dom, code) == 0) return &k;
  return nullptr;
}
