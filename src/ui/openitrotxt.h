#pragma once
// The animated title: its letters rise into place one after another, hold a moment, then slide away
// to the left, and the title's animator is told to leave.
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class openitrotxt : public rr::Component {
 public:
  rr::Ref<rr::GameObject> load;               // parent of the letters
  std::vector<rr::Ref<rr::GameObject>> text;  // the letters, collected at start
  rr::Animator* amin = nullptr;
  int x = 0;  // letters started

  void Start() override;
  void startopen();
  void off();

 private:
  rr::Routine openAll();
  rr::Routine rise(rr::Ref<rr::GameObject> piece);
  rr::Routine slideAllBack();
  rr::Routine slideBack(rr::Ref<rr::GameObject> piece);
  // Letters sit at the screen's bottom-left; their places are screen pixels.
  rr::Vec2 pixelsOf(rr::GameObject& piece) const;
  void moveBy(rr::GameObject& piece, rr::Vec2 pixels) const;
  float scale() const;
};

}  // namespace game
