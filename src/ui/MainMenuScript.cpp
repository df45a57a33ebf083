#include "ui/MainMenuScript.h"

#include "ads/Monotization.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "social/FbLogger.h"
#include "ui/UImanager.h"

namespace game {

void MainMenuScript::Start() { Monotization::LoadAds(); }

void MainMenuScript::PlayBtn() {
  FbLogger::logEvent("SA On PlayBtn");
  if (rr::SceneManager::IsRegistered(kPlayScene)) {
    Monotization::ShowAds();
    rr::SceneManager::LoadScene(kPlayScene);
    return;
  }
  // On the game scene's own menu, where the run manager lives, the button's run starts right here: an
  // advert now would cover the first seconds of the run.
  if (UImanager::uimanager) return;
  Monotization::ShowAds();
  rr::Log::Info("play: no scene 2 in this build, the game scene is loaded instead");
  rr::SceneManager::LoadScene(kGameScene);
}

}  // namespace game
