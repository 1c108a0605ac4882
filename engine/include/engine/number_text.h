// Floats as text, and text as floats, the same on every platform: some standard
// libraries (the web's) have no floating-point std::to_chars or std::from_chars.
//
// - writeFloat gives the shortest text that reads back as exactly the same float, in the
//   form std::to_chars(v) gives ("0.1", "100", "123456792", "1e+10", "1e-45", "-inf"):
//   the store writes its floats this way, and the dump.
// - parseFloat reads a whole range as one float as std::from_chars does: an optional
//   '-', digits with an optional point and exponent, or inf, infinity, nan; no blank, no
//   '+', no hexadecimal. A value too large for a float, or one that is not zero but
//   rounds to zero, is refused; subnormal values are kept.
// - writeWhole rounds to a whole number as printf's "%.0f" does (ties to even, "-0").
#pragma once
#include <cstddef>
#include <string>

namespace eng {

constexpr size_t kFloatTextMax = 24;  // "-1.17549435e-38" and room to spare
constexpr size_t kWholeTextMax = 48;  // a float's 39 digits and a sign

// Writes at most kFloatTextMax characters at out (no terminator); returns their end.
char* writeFloat(char* out, float v);
std::string floatText(float v);

// False, leaving *out alone, unless all of [b, e) is one number a float can hold.
bool parseFloat(const char* b, const char* e, float* out);

// Writes at most kWholeTextMax characters: v rounded to a whole number (no terminator);
// returns their end. Values below 1e15 are written without printf (touch lines are).
char* writeWhole(char* out, float v);

}  // namespace eng
