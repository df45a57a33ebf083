#pragma once
// Our forward renderer on OpenGL ES 3.0 (GLSL ES 3.00, so the same code runs on phones). One frame:
// the sky gradient, then the main camera's view — mesh renderers culled against its frustum and
// per-layer distances, drawn instanced in one call per mesh and material kind, lit by one sun and
// ambient light, fogged toward the horizon — then blob shadows, see-through materials, and last the
// UI toolkit's quads (flat and rounded boxes, text, images, each kind by its own program). A UI
// that covers the screen whole with an opaque box hides the scene, which is then not drawn; a scene
// that stands still (behind a paused run's panels and adverts) is drawn once and its image shown
// again until something in it changes (see SceneImageCache). Needs a
// current GL context (see Window); once warm it allocates nothing per frame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

struct RenderStats {
  int drawCalls = 0;
  int instances = 0;   // mesh renderers drawn
  int culled = 0;      // mesh renderers outside the view or beyond their layer's distance
  int triangles = 0;
  int shadows = 0;
  int uiQuads = 0;
  bool sceneKept = false;  // the scene had not changed: its kept image was shown, not drawn again
};

// What the last frame drew, as plain numbers, for a program that replays the same load (the
// render benchmark's floor). Matrices are column-major.
struct FrameRecord {
  bool scene = false;  // the camera's view was drawn
  float view[16] = {};
  float projection[16] = {};
  struct Batch {
    int32_t mesh;
    bool seeThrough;
    uint32_t first;  // into the instances
    uint32_t count;
  };
  std::vector<Batch> batches;  // in drawing order: the opaque ones, then the see-through ones
  struct Instance {
    float model[16];
    float color[4];
  };
  std::vector<Instance> instances;
  struct Quad {
    float rect[4];  // min xy, max xy in window pixels
    float clip[4];
    float color[4];
    bool blended;
  };
  std::vector<Quad> ui;  // the UI quads drawn, in order
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Compiles the UI's flat program and makes the buffers, in the current context. False (with the
  // reason) when the context lacks what we need. The other programs are built when a frame first
  // needs them, or by Prepare.
  bool Init(std::string& error);
  // Builds every program no frame has needed yet (a window calls it once its first frame shows).
  void Prepare();
  bool ready() const;
  // Smoothing: draw each frame that shows meshes into a multisampled buffer of `samples` samples
  // (0: none) of the framebuffer's size, and resolve it into the framebuffer at the end of Render.
  // Frames of only sky and UI, and all frames where multisampled buffers are missing or fail
  // (logged once), go straight into the framebuffer.
  void SetMultisamples(int samples);
  // The last frame shows a scene drawn through the multisampled buffer (this frame or, kept, an earlier one).
  bool smoothing() const;
  // The smoothing for the window: `setting` samples when it is 0 or more, else the renderer's own
  // choice for the GPU named `glRenderer` (GL_RENDERER): none on a software rasteriser, which
  // would spend more than a frame's budget on the extra samples, 4 elsewhere.
  static int ChooseMultisamples(std::string_view glRenderer, int setting);
  // ChooseMultisamples for this context's GL_RENDERER, applied with SetMultisamples and logged.
  // Returns the samples chosen.
  int SetMultisamplesFor(int setting);
  // Draws one frame into the current framebuffer, `width` × `height` pixels.
  void Render(int width, int height);
  const RenderStats& stats() const;
  // Copies what the last frame drew into `out`.
  void Record(FrameRecord& out) const;
  // Waits until the frame is really drawn (for timing it).
  void Finish();
  // The pixels just drawn (read before the swap), RGBA, top row first.
  bool ReadPixels(int width, int height, std::vector<uint8_t>& rgba);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rr
