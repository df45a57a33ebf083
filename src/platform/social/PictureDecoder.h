#pragma once
// Pictures from the network (avatars, cross-promotion) made into RGBA textures. Only PNG is read,
// with a maintained decoder and limits set before any pixel is made: a body that is no PNG, a damaged
// one, or one wider or taller than kMaxSide is refused with the reason; a picture larger than
// kKeptSide is scaled down to fit it, so that a reply of any size costs the same memory once shown.
//
// Decoding runs away from the main thread (DecodeLater); a build without threads decodes inline, at
// the same point, and still hands the result over at the start of the next frame.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/TextureRegistry.h"

namespace rr {

class PictureDecoder {
 public:
  static constexpr int kMaxSide = 1024;
  static constexpr int kKeptSide = 256;

  using Done = std::function<void(std::optional<Texture>&& picture, const std::string& why)>;

  static std::optional<Texture> Decode(std::string_view bytes, std::string& why);
  // Decodes `bytes` off the main thread; `done` runs on the main thread at the start of a later frame.
  // Pictures still decoding when the engine shuts down are dropped with it.
  static void DecodeLater(std::string bytes, Done done);
  // Pictures handed over for decoding whose result has not been delivered yet.
  static size_t decoding();
};

}  // namespace rr
