#pragma once
// Keeps the flow's overlays above everything else on the canvas: screens built later (the shops,
// the social panels) would otherwise draw over the revive offer, the score panel, the mystery box
// and the loading bar. Adverts made while the game runs still land on top of all of them.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace content {

class InterfaceLayers : public rr::Component {
 public:
  std::vector<rr::Ref<rr::GameObject>> onTop;  // bottom to top

  void Start() override;
};

}  // namespace content
