#pragma once
// Pictures from the network made into RGBA textures. A body that is not a PNG or JPEG picture, or
// one larger than the game would ever show, is refused with the reason.
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/TextureRegistry.h"

namespace rr {

class PictureDecoder {
 public:
  static constexpr int kMaxSide = 1024;

  static std::optional<Texture> Decode(std::string_view bytes, std::string& why);
};

}  // namespace rr
