/*
 * Turns a widget's laid-out rect into at most one flat or textured quad. The setters store cleaned
 * values and ask for a redraw only when something differs, except setTexture, which asks on each
 * call. Emit then reads those fields and cuts a partial fill through the clip.
 */
#include "platform/engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/UiSystem.h"

namespace rr::ui {

void Image::setFillAmount(float amount) {
  if (!std::isfinite(amount)) {
    Log::Error("image '" + gameObject().name() + "': fill amount must be a number, kept " +
               std::to_string(fillAmount_));
    return;
  }
  const float a = std::clamp(amount, 0.f, 1.f);
  if (a == fillAmount_) return;
  fillAmount_ = a;
  changedLook();
}

void Image::setFillMethod(FillMethod m) {
  if (m == fillMethod_) return;
  fillMethod_ = m;
  changedLook();
}

void Image::setFillOrigin(FillOrigin o) {
  if (o == fillOrigin_) return;
  fillOrigin_ = o;
  changedLook();
}

void Image::setCornerRadius(float r) {
  // NaN, infinite and negative radii become 0, so Emit gets square corners.
  const float v = std::isfinite(r) && r > 0 ? r : 0.f;
  if (v == cornerRadius_) return;
  cornerRadius_ = v;
  changedLook();
}

void Image::setTexture(int id, Vec2 uvMin, Vec2 uvMax) {
  texture_ = id;
  uvMin_ = uvMin;
  uvMax_ = uvMax;
  changedLook();
}

void Image::Emit(const DrawContext& ctx, std::vector<UiQuad>& out) {
  if (fillAmount_ <= 0.f || ctx.screen.empty()) return;
  UiQuad q;
  q.min = ctx.screen.min;
  q.max = ctx.screen.max;
  q.color = color_ * ctx.tint;
  q.cornerRadius = cornerRadius_ * ctx.pxPerUnit;
  q.texture = texture_;
  q.uvMin = uvMin_;
  q.uvMax = uvMax_;
  q.clip = ctx.clip;
  if (fillAmount_ < 1.f) {
    // The box keeps its shape (rounded ends stay round); the clip reveals the filled part.
    const int axis = fillMethod_ == FillMethod::Horizontal ? 0 : 1;
    // A box from x 100 to 300 filled 0.25 has its clip end at 150 from Start, or begin at 250 from
    // End; min and max keep a tighter clip from the context in force.
    const float length = (q.max[axis] - q.min[axis]) * fillAmount_;
    if (fillOrigin_ == FillOrigin::Start) {
      const float edge = q.min[axis] + length;
      q.clip[axis + 2] = std::min(q.clip[axis + 2], edge);
    } else {
      const float edge = q.max[axis] - length;
      q.clip[axis] = std::max(q.clip[axis], edge);
    }
  }
  if (q.clip.x >= q.clip.z || q.clip.y >= q.clip.w) return;
  out.push_back(q);
}

}  // namespace rr::ui
