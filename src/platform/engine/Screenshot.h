#pragma once
// Saving a rendered frame as a PNG.
#include <cstdint>
#include <string>
#include <vector>

namespace rr {

class Screenshot {
 public:
  // `rgba` holds width × height pixels, top row first. False (with the reason) when the pixels do
  // not match the size or the file cannot be written.
  static bool SavePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                      std::string& error);
};

}  // namespace rr
