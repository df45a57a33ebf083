#pragma once
// Numbers to text and back, the same on every build: the shortest text that reads back as the same
// float, and a strict reading of a decimal number. They are std::to_chars and std::from_chars where
// the C++ library has them for floating point; the web build's library (libc++ 13) does not.
#include <string>
#include <string_view>

namespace rr {

// As std::to_chars(float) writes it: the fewest digits that read back exactly, fixed or scientific
// notation, whichever is shorter ("0.1", "12.5", "1e+10", "-3").
std::string ShortestText(float v);

// The whole of `text` as a decimal number (as std::from_chars reads it: no sign '+', no spaces, no
// hexadecimal); false leaves `out` as it was.
bool ParseNumber(std::string_view text, double& out);

// The same without std::to_chars and std::from_chars for floating point, which the web build uses.
std::string ShortestTextPortable(float v);
bool ParseNumberPortable(std::string_view text, double& out);

}  // namespace rr
