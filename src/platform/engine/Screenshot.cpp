/*
 * Checks that the pixel buffer fits the stated size and then has stb_image_write encode it as a
 * four-channel PNG, reporting failure through a message.
 */
#include "platform/engine/Screenshot.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

// The library's own code, not ours: keep its warnings out of the build.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace rr {

bool Screenshot::SavePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                         std::string& error) {
  // The byte count is worked out in size_t to keep large sizes from overflowing int; a 2x2 image
  // needs exactly 16 bytes.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
    error = "a " + std::to_string(width) + "x" + std::to_string(height) + " image needs " +
            std::to_string(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) * 4) + " bytes, got " +
            std::to_string(rgba.size());
    return false;
  }
  // Cleared first, so that a value left by an earlier call is not reported as the reason.
  errno = 0;
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    error = "cannot write " + path + (errno ? std::string(": ") + std::strerror(errno) : std::string());
    return false;
  }
  return true;
}

}  // namespace rr
