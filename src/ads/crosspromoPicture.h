#pragma once
// A downloaded picture on a UI image. The picture's texture is freed when another replaces it and
// when the holder goes, so rotations that download every few seconds never pile textures up; and a
// download that comes back after a newer one started is not shown, so the picture always matches the
// app shown. The last kCachedPictures pictures are kept decoded (a late one too), so a rotation that
// comes back to an app asks the network nothing, however slow the network.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace rr::ui {
class Image;
}

namespace game {

class crosspromoPicture {
 public:
  static constexpr size_t kCachedPictures = 16;

  crosspromoPicture() = default;
  ~crosspromoPicture();
  crosspromoPicture(const crosspromoPicture&) = delete;
  crosspromoPicture& operator=(const crosspromoPicture&) = delete;

  // Downloads `url` (with the picture size cap) and shows it on `image`. A body that is no picture
  // leaves the image as it was (logged).
  rr::Routine Fetch(std::string url, rr::Ref<rr::ui::Image> image);

  // Drops the kept pictures (a new list of apps, a new test).
  static void ForgetCache();

  int texture() const { return texture_; }
  uint64_t downloads() const { return downloads_; }

 private:
  int texture_ = -1;
  uint64_t downloads_ = 0;
};

}  // namespace game
