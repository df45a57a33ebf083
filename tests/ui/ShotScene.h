#pragma once
// The game scene drawn offscreen at the test's window size (its parameter, width × height), with
// what the screen tests share: a frame rendered and kept (RR_SHOT_DIR), two frames compared, the
// runner held out of harm's way, where a text's glyphs land, the room of its canvas, and the check
// that a screen's words fit their boxes and the canvas and that none lies over another.
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/CapsuleCollider.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "support/OffscreenView.h"
#include "ui/FlowScene.h"

namespace game::test {

class ShotScene : public FlowScene, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  using Frame = rr::test::Frame;
  using OffscreenView = rr::test::OffscreenView;

  bool drawing() const override { return true; }

  void SetUp() override {
    FlowScene::SetUp();
    w_ = GetParam().first, h_ = GetParam().second;
    std::string error;
    ASSERT_TRUE(view_.Open(w_, h_, error)) << "no offscreen view: " << error;
  }
  void TearDown() override {
    view_.Close();
    FlowScene::TearDown();
  }

  Frame Render() {
    Frames(1);
    return view_.Render();
  }
  void Keep(const Frame& f, const std::string& name) {
    OffscreenView::Keep(f, name + "-" + std::to_string(w_) + "x" + std::to_string(h_));
  }
  static int Differing(const Frame& a, const Frame& b) { return OffscreenView::Differing(a, b); }

  // Held where it stands and out of harm's way: a train coming down the lane would still end the run.
  void HoldRunner() {
    FreezeRunnerLive();
    runner().rb->setIsKinematic(true);
    runner().rb->setVelocity({0, 0, 0});
    if (auto* body = runner().GetComponent<rr::CapsuleCollider>()) body->setEnabled(false);
  }

  // Where a text's glyphs land, in canvas units, from its box, alignment and laid-out size.
  static rr::ui::Rect Ink(const rr::ui::Text& t) {
    const rr::ui::Rect box = t.GetComponent<rr::ui::RectTransform>()->canvasRect();
    const rr::Vec2 size = t.preferredSize();
    using H = rr::ui::Text::HAlign;
    rr::ui::Rect r;
    r.min.x = t.hAlign() == H::Left ? box.min.x : t.hAlign() == H::Right ? box.max.x - size.x : box.center().x - size.x / 2;
    r.max.x = r.min.x + size.x;
    r.min.y = box.center().y - size.y / 2;
    r.max.y = r.min.y + size.y;
    return r;
  }
  // The room the canvas under `o` lays out in, in its units (1080 × 1920 in a 9:16 window; wider or
  // taller in others).
  rr::Vec2 CanvasRoom(const rr::GameObject& o) const {
    const rr::GameObject* g = &o;
    while (g->parent() && !g->GetComponent<rr::ui::Canvas>()) g = g->parent();
    const auto* canvas = g->GetComponent<rr::ui::Canvas>();
    return canvas ? canvas->SizeFor(w_, h_) : rr::Vec2(rr::ui::Canvas::kReferenceWidth, rr::ui::Canvas::kReferenceHeight);
  }
  static bool Overlap(const rr::ui::Rect& a, const rr::ui::Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
  }

  // The words of one screen (`screen` names it) fit their boxes and the canvas, and none lies over
  // another.
  void ExpectWordsFit(const std::string& screen, const std::vector<const rr::ui::Text*>& words) {
    ASSERT_FALSE(words.empty()) << screen;
    for (const rr::ui::Text* t : words) {
      const rr::ui::Rect box = t->GetComponent<rr::ui::RectTransform>()->canvasRect();
      const rr::Vec2 size = t->preferredSize();
      EXPECT_LE(size.x, box.size().x + 1) << t->gameObject().name() << " \"" << t->text() << "\" is wider than its box";
      EXPECT_LE(size.y, box.size().y + 1) << t->gameObject().name() << " \"" << t->text() << "\" is taller than its box";
      const rr::ui::Rect ink = Ink(*t);
      const rr::Vec2 room = CanvasRoom(t->gameObject());
      EXPECT_TRUE(ink.min.x >= 0 && ink.max.x <= room.x + 0.5f && ink.min.y >= 0 && ink.max.y <= room.y + 0.5f)
          << t->gameObject().name() << " leaves the screen " << room.x << "x" << room.y << " at " << ink.min.x << ","
          << ink.min.y << "-" << ink.max.x << "," << ink.max.y;
    }
    for (size_t i = 0; i < words.size(); ++i)
      for (size_t j = i + 1; j < words.size(); ++j)
        EXPECT_FALSE(Overlap(Ink(*words[i]), Ink(*words[j])))
            << words[i]->gameObject().name() << " \"" << words[i]->text() << "\" overlaps "
            << words[j]->gameObject().name() << " \"" << words[j]->text() << "\"";
  }

  OffscreenView view_;
  int w_ = 0, h_ = 0;
};

}  // namespace game::test
