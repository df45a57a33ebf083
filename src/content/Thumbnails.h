#pragma once
// The interface's pictures of the game's own things — each character, board and shop item drawn
// from its own model in its menu pose — made the first time they are asked for and kept: in memory
// for the run of the program, and on disk between starts, where a picture is used again only while
// its model still draws the same.
#include <string>
#include <string_view>

namespace rr::ui {
class Image;
}

namespace content {

class Thumbnails {
 public:
  // Pixels a side.
  static constexpr int kSize = 128;
  // The TextureRegistry id of the picture of `key`: a character's key, a board's name, or a shop
  // item: "jetpack", "sneakers", "magnet", "doublecoins", "hoverboard", "mysterybox", "headstart",
  // "key"; and the mystery box in two parts, "mysterybox-body" and "mysterybox-lid", which laid over
  // each other make the whole box. -1 (logged) for a key that names nothing.
  static int Of(std::string_view key);
  // Shows the picture of `key` on an image, the right way up (pictures are kept top row first,
  // and a quad's uv runs from its bottom edge).
  static void ShowOn(rr::ui::Image& image, std::string_view key);
  // Where pictures are kept between starts; empty keeps them in memory only. A folder that cannot
  // be made or written is logged once and the pictures are made again next time.
  static void SetCacheDir(std::string dir);
  // How many pictures were drawn, not read back, since the start (for the log and tests).
  static int drawn();
  // Forgets the pictures made (their textures are removed); the disk's stay.
  static void Forget();
};

}  // namespace content
