/*
 * Turns static advert calls into messages sent by name to one scene object. The receiver is looked
 * up for each request, not cached, and a request that finds none is logged and dropped, not
 * queued.
 */
#include "ads/Monotization.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace game {

void Monotization::LoadAds() { send("LoadAd"); }
void Monotization::ShowAds() { send("ShowAd"); }
void Monotization::ShowBannerAd() { send("ShowBannerAd"); }
void Monotization::HideBannerAd() { send("HideBannerAd"); }

void Monotization::send(std::string_view message) {
  rr::GameObject* receiver = rr::GameObject::Find(kReceiver);
  if (!receiver) {
    rr::Log::Error("no object named \"" + std::string(kReceiver) + "\" for the advert request \"" +
                   std::string(message) + "\"");
    return;
  }
  receiver->SendMessage(message);
}

}  // namespace game
