#include "content/AdsContent.h"

#include "ads/AdsController.h"
#include "content/CrossPromoContent.h"
#include "content/HouseAdScreen.h"
#include "content/Interface.h"
#include "platform/ads/HouseAdNetwork.h"
#include "platform/engine/GameObject.h"

namespace content {

void BuildAds() {
  rr::HouseAdNetwork::SetDisplay(&HouseAdScreen::Instance());
  rr::GameObject& o = rr::GameObject::Create("AdsController");
  auto& controller = o.AddComponent<game::AdsController>();
  controller.crosspromo = CrossPromoPanelPrefab();
  // Shown over the menu, it stands above the menu's social buttons and takes every tap.
  controller.panelCanvas = kPopupCanvas;
}

}  // namespace content
