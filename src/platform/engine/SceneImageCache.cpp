/*
 * Compares one frame's scene description with the previous one and, while they match, lets a blit
 * from an off-screen renderbuffer stand in for drawing. A frame runs Begin, Add and Decide in that
 * order, and the answer tells the caller whether to follow with Keep or Show. A GL failure in
 * either goes through fail, which sets failed_ and so ends keeping for the object's lifetime.
 */
#include "platform/engine/SceneImageCache.h"

#include <GLES3/gl3.h>

#include <string>
#include <utility>

#include "platform/engine/Log.h"

namespace rr {
namespace {

// Errors an earlier call left behind are not the copy's.
void clearErrors() {
  for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
  }
}

bool copy(GLuint from, GLuint into, int width, int height) {
  clearErrors();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, into);
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  return glGetError() == GL_NO_ERROR;
}

}  // namespace

SceneImageCache::~SceneImageCache() { Release(); }

void SceneImageCache::Begin() { current_.clear(); }

void SceneImageCache::Add(const void* data, size_t bytes) {
  const auto* p = static_cast<const uint8_t*>(data);
  current_.insert(current_.end(), p, p + bytes);
}

SceneImageCache::Use SceneImageCache::Decide() {
  const bool same = haveLast_ && current_ == last_;
  // The swap makes this frame's bytes the next comparison's and leaves the old buffer for Begin to
  // clear and refill. Descriptions A, A, A, B give Draw, DrawAndKeep, Show, Draw, provided Keep
  // succeeds on the second.
  std::swap(current_, last_);
  haveLast_ = true;
  if (!same) {
    kept_ = false;
    return Use::Draw;
  }
  if (kept_) return Use::Show;
  return failed_ ? Use::Draw : Use::DrawAndKeep;
}

bool SceneImageCache::Keep(uint32_t from, int width, int height, bool alpha) {
  if (failed_) return false;
  if (!fbo_ || width != width_ || height != height_ || alpha != alpha_) {
    Release();
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    // A multisampled scene is resolved into it, which needs the same format on both sides.
    glRenderbufferStorage(GL_RENDERBUFFER, alpha ? GL_RGBA8 : GL_RGB8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, from);
    if (!complete) return fail("its buffer is incomplete");
    width_ = width;
    height_ = height;
    alpha_ = alpha;
  }
  const bool copied = copy(from, fbo_, width, height);
  // Binding GL_FRAMEBUFFER sets both the read and the draw target, ending the split that copy
  // left.
  glBindFramebuffer(GL_FRAMEBUFFER, from);
  if (!copied) return fail("copying the scene failed");
  kept_ = true;
  return true;
}

bool SceneImageCache::Show(int width, int height) {
  // A size mismatch only returns false; it neither drops the image nor sets failed_.
  if (!kept_ || width != width_ || height != height_) return false;
  const bool copied = copy(fbo_, 0, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!copied) return fail("showing the kept scene failed");
  return true;
}

// Leaves last_ and failed_ alone, so the next equal frame asks for DrawAndKeep again unless
// copying has failed.
void SceneImageCache::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  fbo_ = color_ = 0;
  width_ = height_ = 0;
  kept_ = false;
}

bool SceneImageCache::fail(const char* what) {
  Log::Warning(std::string("the scene is drawn every frame: ") + what);
  Release();
  failed_ = true;
  return false;
}

}  // namespace rr
