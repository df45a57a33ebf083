#pragma once
// The pictures on the house adverts' cards: each promoted title has a small scene drawn from
// rounded boxes and discs on the card's band, in its own colours.
#include <string_view>

namespace rr {
class GameObject;
}

namespace content {

class HouseAdArtwork {
 public:
  // Draws the scene named `art` inside `band`, under whatever the band holds already. False, with
  // the band left plain, for a name with no drawing.
  static bool Draw(std::string_view art, rr::GameObject& band);
};

}  // namespace content
