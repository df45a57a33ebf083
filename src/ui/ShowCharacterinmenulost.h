#pragma once
// A figure of the selected character away from the runner (the game-over view): one model per
// character under `allplayer`, of which only the selected one shows.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class ShowCharacterinmenulost : public rr::Component {
 public:
  rr::Ref<rr::GameObject> allplayer;
  std::vector<rr::Ref<rr::GameObject>> Allplayer;

  void Start() override;
  void OnEnable() override;
  void Getcharacter();
};

}  // namespace game
