#pragma once
// A coloured box in a widget's rect: flat or textured, with rounded corners drawn procedurally,
// and a fill amount that shows only part of it (meters, loading bars).
#include "platform/engine/ui/Graphic.h"

namespace rr::ui {

class Image : public Graphic {
 public:
  enum class FillMethod { Horizontal, Vertical };
  // Where the fill starts: left or bottom (Start), right or top (End).
  enum class FillOrigin { Start, End };

  float fillAmount() const { return fillAmount_; }
  // 0 … 1 (clamped); a value that is not a number is refused (logged).
  void setFillAmount(float amount);
  FillMethod fillMethod() const { return fillMethod_; }
  void setFillMethod(FillMethod m);
  FillOrigin fillOrigin() const { return fillOrigin_; }
  void setFillOrigin(FillOrigin o);
  // Reference units; 0 draws square corners.
  float cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(float r);
  // A TextureRegistry id (-1: flat colour) and the part of it shown.
  int texture() const { return texture_; }
  void setTexture(int id, Vec2 uvMin = Vec2(0), Vec2 uvMax = Vec2(1));

  void Emit(const DrawContext& ctx, std::vector<UiQuad>& out) override;

 private:
  float fillAmount_ = 1.f;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  FillOrigin fillOrigin_ = FillOrigin::Start;
  float cornerRadius_ = 0.f;
  int texture_ = -1;
  Vec2 uvMin_{0};
  Vec2 uvMax_{1};
};

}  // namespace rr::ui
