#pragma once
// The scene's last image, kept for frames that would draw it again unchanged. While a full-screen
// advert, the pause panel or the score panel shows, the run behind stands still, and shading the
// same town every frame under the UI is the largest cost of such a frame on a software
// rasteriser. Each frame that shows the scene describes everything its pixels depend on (window
// size, camera, light, the instances drawn, their meshes' versions, the shadows) as bytes; when
// they equal the last scene frame's, the kept image is shown instead of drawing the scene. The
// image is kept on the second equal frame, so a scene that moves every frame costs only the
// comparison. Needs the renderer's current GL context.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rr {

class SceneImageCache {
 public:
  SceneImageCache() = default;
  ~SceneImageCache();
  SceneImageCache(const SceneImageCache&) = delete;
  SceneImageCache& operator=(const SceneImageCache&) = delete;

  // What a frame does with its scene.
  enum class Use {
    Draw,         // the scene changed: draw it
    DrawAndKeep,  // unchanged once: draw it and Keep the image
    Show,         // unchanged and kept: Show the image instead
  };

  // A frame's description: Begin, Add every input, then Decide.
  void Begin();
  void Add(const void* data, size_t bytes);
  template <typename T>
  void AddAll(const std::vector<T>& items) {
    Add(items.data(), items.size() * sizeof(T));
  }
  Use Decide();

  // Copies the scene just drawn into framebuffer `from` (`width` × `height`; colour `alpha` bits
  // as the window's) into the kept image. False, and no image kept, when the copy fails (logged
  // once; the frames go on drawing the scene).
  bool Keep(uint32_t from, int width, int height, bool alpha);
  // Copies the kept image into the window's framebuffer, which stays bound. False when it failed;
  // the image is then dropped and the caller draws the scene.
  bool Show(int width, int height);
  // Drops the image (its GL objects too), e.g. when the renderer's context goes.
  void Release();
  bool kept() const { return kept_; }

 private:
  bool fail(const char* what);

  std::vector<uint8_t> current_, last_;
  bool haveLast_ = false;
  bool kept_ = false;    // the image shows what `last_` describes
  bool failed_ = false;  // copies do not work in this context: never keep
  uint32_t fbo_ = 0, color_ = 0;
  int width_ = 0, height_ = 0;
  bool alpha_ = false;
};

}  // namespace rr
