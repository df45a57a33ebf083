/*
 * Asks for adverts when the menu starts; the play button logs the press, shows an advert, then
 * loads the play scene, or the game scene if the former is not registered.
 */
#include "ui/MainMenuScript.h"

#include "ads/Monotization.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "social/FbLogger.h"

namespace game {

void MainMenuScript::Start() { Monotization::LoadAds(); }

void MainMenuScript::PlayBtn() {
  FbLogger::logEvent("SA On PlayBtn");
  Monotization::ShowAds();
  if (rr::SceneManager::IsRegistered(kPlayScene)) {
    rr::SceneManager::LoadScene(kPlayScene);
    return;
  }
  rr::Log::Info("play: no scene 2 in this build, the game scene is loaded instead");
  rr::SceneManager::LoadScene(kGameScene);
}

}  // namespace game
