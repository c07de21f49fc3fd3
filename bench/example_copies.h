// A fresh folder under /tmp holding bessel.dat and copies of the four
// examples in turn (t0.vlm, t1.vlm, ...); removed with the object.
#pragma once

#include <string>
#include <vector>

struct ExampleCopies {
  std::string dir;
  std::vector<std::string> paths;  // the copies, in order

  explicit ExampleCopies(int tests);
  ~ExampleCopies();
  ExampleCopies(const ExampleCopies&) = delete;
  ExampleCopies& operator=(const ExampleCopies&) = delete;
};
