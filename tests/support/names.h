// Test support: readable names for the cases of a parameterised suite.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

// A test name of the letters and digits of `text`: each run of other
// characters becomes one '_', none at either end, and the sign of a
// negative number "minus".
inline std::string test_name(const std::string& text) {
  std::string name;
  bool gap = false;
  for (std::size_t i = 0; i < text.size(); i++) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    bool starts_number = i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]));
    bool after_word = i > 0 && std::isalnum(static_cast<unsigned char>(text[i - 1]));
    if (c == '-' && starts_number && !after_word) {
      if (!name.empty()) name += '_';
      name += "minus";
      gap = true;
    } else if (std::isalnum(c)) {
      if (gap && !name.empty()) name += '_';
      name += static_cast<char>(c);
      gap = false;
    } else {
      gap = true;
    }
  }
  return name.empty() ? "none" : name;
}

// Names each case of a table by `case_name(c)`, a function declared beside
// the case's type: INSTANTIATE_TEST_SUITE_P(Table, Suite, Values(...), ByCaseName()).
struct ByCaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return test_name(case_name(info.param));
  }
};
