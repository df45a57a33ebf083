#pragma once
// An offscreen window and renderer that screen tests draw the scene into and read back, with the
// few pixel measures they share. Opening fails with the reason when no GL context can be made, so
// that a machine without offscreen drawing fails these tests rather than passing them silently.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Input.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Screenshot.h"
#include "platform/engine/Window.h"

namespace rr::test {

struct Frame {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};

class OffscreenView {
 public:
  // A surface of this size to draw into; the game's screen is set to the same size.
  bool Open(int w, int h, std::string& error) {
    renderer_.reset();
    window_ = std::make_unique<Window>();
    WindowConfig config;
    config.width = w;
    config.height = h;
    config.offscreen = true;
    config.resizable = false;
    config.vsync = false;
    if (window_->Open(config, error) != Window::OpenResult::Ok) return false;
    renderer_ = std::make_unique<Renderer>();
    if (!renderer_->Init(error)) return false;
    w_ = w, h_ = h;
    Input::SetScreenSize(w, h);
    return true;
  }

  void Close() {
    renderer_.reset();
    window_.reset();
  }

  // The game as it stands, drawn and read back.
  Frame Render() {
    Frame f{w_, h_, {}};
    renderer_->Render(w_, h_);
    EXPECT_TRUE(renderer_->ReadPixels(w_, h_, f.rgba));
    return f;
  }

  // What a renderer that never drew the game before draws of it now: the live picture.
  Frame RenderAfresh() {
    Frame f{w_, h_, {}};
    Renderer fresh;
    std::string error;
    EXPECT_TRUE(fresh.Init(error)) << error;
    // Its first frame draws the UI with the program for every kind; the second is as every later one.
    fresh.Render(w_, h_);
    fresh.Render(w_, h_);
    EXPECT_TRUE(fresh.ReadPixels(w_, h_, f.rgba));
    return f;
  }
  const RenderStats& stats() const { return renderer_->stats(); }

  int width() const { return w_; }
  int height() const { return h_; }

  // Pixels whose colour differs clearly between two frames of one size.
  static int Differing(const Frame& a, const Frame& b) {
    int n = 0;
    for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4)
      if (std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
              std::abs(a.rgba[i + 2] - b.rgba[i + 2]) > 30)
        ++n;
    return n;
  }

  // Saves the frame as NAME.png in $RR_SHOT_DIR when that is set, for a person to look at.
  static void Keep(const Frame& f, const std::string& name) {
    const char* dir = std::getenv("RR_SHOT_DIR");
    if (!dir) return;
    std::string error;
    EXPECT_TRUE(Screenshot::SavePng(std::string(dir) + "/" + name + ".png", f.w, f.h, f.rgba, error)) << error;
  }

 private:
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  int w_ = 0, h_ = 0;
};

}  // namespace rr::test
