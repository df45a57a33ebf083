#pragma once
// The figure of the new-best view: it glides toward its mark in front of the camera and stops within
// a unit of it; after the view it steps back so that the next new best glides in again.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class NewHighscore : public rr::Component {
 public:
  ~NewHighscore() override;

  static NewHighscore* newhigh;  // the scene's instance, set at start

  rr::Ref<rr::GameObject> getnewPosition;  // content: where the figure comes to rest

  void Start() override;
  void Update() override;
  void backtotranform();
};

}  // namespace game
