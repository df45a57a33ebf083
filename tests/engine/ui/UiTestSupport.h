#pragma once
// A canvas in a window of a chosen size, widgets built in a line each, and pointer taps and drags
// played through the engine's input one frame at a time.
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiSystem.h"
#include "support/EngineFixture.h"

namespace rr::ui::test {

class UiFixture : public rr::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Input::SetScreenSize(540, 960);
    UiSystem::Install();
    canvasObject = &GameObject::Create("canvas");
    canvas = &canvasObject->AddComponent<Canvas>();
  }

  // A widget under `parent` (the canvas by default): a box of `size` with its pivot at `pos` from
  // one anchor point.
  GameObject& widget(std::string_view name, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size,
                     GameObject* parent = nullptr) {
    GameObject& o = GameObject::Create(name, parent ? parent : canvasObject);
    RectTransform::Of(o).Place(anchor, pivot, pos, size);
    return o;
  }
  static RectTransform& rt(GameObject& o) { return *o.GetComponent<RectTransform>(); }

  void frame() { Engine::RunFrames(1); }
  void press(Vec2 p) {
    Input::QueuePress(p.x, p.y);
    frame();
  }
  void move(Vec2 p) {
    Input::QueueMove(p.x, p.y, false);
    frame();
  }
  void release(Vec2 p) {
    Input::QueueRelease(p.x, p.y);
    frame();
  }
  void tap(Vec2 p) {
    press(p);
    release(p);
  }
  // A drag from `from` to `to` in `steps` frames, then a release there.
  void drag(Vec2 from, Vec2 to, int steps) {
    press(from);
    for (int i = 1; i <= steps; ++i) move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    release(to);
  }

  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace rr::ui::test
