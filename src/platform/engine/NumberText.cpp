/*
 * Converts floats to short text and text to doubles, by one of two routes chosen at compile time.
 * Emscripten builds use the portable functions, made from snprintf, strtof and strtod; other
 * builds use to_chars and from_chars. The portable writer finds the shortest digits first and then
 * picks a notation, while the portable reader turns away forms that strtod alone would accept.
 */
#include "platform/engine/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace rr {

namespace {

// The fewest significant digits (and the exponent of the first) that read back as `v`, v > 0.
void shortestDigits(float v, std::string& digits, int& exponent) {
  char buf[32];
  // Nine significant digits identify any float, so the loop ends with a match at the latest there;
  // 0.1f already matches at one digit, "1e-01".
  for (int precision = 1; precision <= 9; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) break;
  }
  char* e = buf;
  while (*e != 'e') ++e;
  // For 12.5 the buffer holds "1.25e+01", which gives the exponent 1 and the digits "125".
  exponent = std::atoi(e + 1);
  digits.clear();
  for (char* c = buf; c != e; ++c)
    if (*c != '.') digits += *c;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

}  // namespace

std::string ShortestTextPortable(float v) {
  if (v != v) return "nan";
  // signbit rather than a comparison, so that negative zero comes out as "-0".
  std::string sign = std::signbit(v) ? "-" : "";
  if (v == 0) return sign + "0";
  if (v < 0) v = -v;
  if (std::isinf(v)) return sign + "inf";
  std::string digits;
  int exponent = 0;
  shortestDigits(v, digits, exponent);
  const int count = static_cast<int>(digits.size());

  std::string fixed;
  // The exponent places the point: 12.5 (digits "125", exponent 1) splits after two digits, and
  // 0.05 (digit "5", exponent -2) gets one zero after "0.".
  if (exponent >= count - 1) {
    // A whole number is written with all of its digits, exactly as the float holds it (as many as
    // the shortest digits padded with zeros would take).
    char whole[48];
    // The largest float has 39 digits, so the buffer holds any of them.
    std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(v));
    fixed = whole;
  } else if (exponent < 0) {
    fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else {
    fixed = digits.substr(0, static_cast<size_t>(exponent + 1)) + "." + digits.substr(static_cast<size_t>(exponent + 1));
  }
  char power[16];
  std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
  const std::string scientific = digits.substr(0, 1) + (count > 1 ? "." + digits.substr(1) : "") + power;
  // A tie goes to fixed: 10000 stays as it is against "1e+04", while 100000 becomes "1e+05".
  return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

bool ParseNumberPortable(std::string_view text, double& out) {
  if (text.empty() || text.size() > 64) return false;
  // Looks past one minus sign; this refuses a leading '+' or whitespace, which strtod would skip,
  // and lets "inf" and "nan" through.
  const char first = text[0] == '-' && text.size() > 1 ? text[1] : text[0];
  if (!(first >= '0' && first <= '9') && first != '.' && first != 'i' && first != 'n' && first != 'I' && first != 'N')
    return false;
  for (char c : text)
    if (c == 'x' || c == 'X' || c == ' ') return false;
  // strtod needs a terminating zero, which a string_view does not promise.
  const std::string copy(text);
  char* end = nullptr;
  const double v = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return false;
  out = v;
  return true;
}

std::string ShortestText(float v) {
#if defined(__EMSCRIPTEN__)
  return ShortestTextPortable(v);
#else
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no terminating zero, so the end comes from r.ptr.
  return std::string(buf, r.ptr);
#endif
}

bool ParseNumber(std::string_view text, double& out) {
#if defined(__EMSCRIPTEN__)
  return ParseNumberPortable(text, out);
#else
  double v = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars succeeds on a leading number alone; the pointer check refuses "12abc".
  if (ec != std::errc() || ptr != text.data() + text.size()) return false;
  out = v;
  return true;
#endif
}

}  // namespace rr
