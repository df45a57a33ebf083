#include "platform/social/PictureDecoder.h"

#include <climits>
#include <cstring>

// Private copy of the decoder: its functions stay in this file.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace rr {

std::optional<Texture> PictureDecoder::Decode(std::string_view bytes, std::string& why) {
  if (bytes.empty()) {
    why = "empty picture";
    return std::nullopt;
  }
  if (bytes.size() > static_cast<size_t>(INT_MAX)) {
    why = "picture too large";
    return std::nullopt;
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int len = static_cast<int>(bytes.size());
  int w = 0, h = 0, n = 0;
  // Read the size first, so that a huge picture is refused before any pixel is made.
  if (!stbi_info_from_memory(data, len, &w, &h, &n)) {
    why = "not a picture";
    return std::nullopt;
  }
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
    why = "picture of " + std::to_string(w) + "x" + std::to_string(h) + " is too large";
    return std::nullopt;
  }
  stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &n, 4);
  if (!pixels) {
    why = std::string("damaged picture: ") + stbi_failure_reason();
    return std::nullopt;
  }
  Texture t;
  t.width = w;
  t.height = h;
  t.channels = 4;
  t.pixels.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return t;
}

}  // namespace rr
