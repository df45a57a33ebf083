#include "content/GameScene.h"

#include <glm/gtc/matrix_transform.hpp>

#include "camera/Camerafolow.h"
#include "content/AdsContent.h"
#include "content/ChaserContent.h"
#include "content/GhostContent.h"
#include "content/Interface.h"
#include "content/RunnerContent.h"
#include "content/Intro.h"
#include "content/Proximity.h"
#include "content/RunnerGround.h"
#include "content/PausePanel.h"
#include "content/SettingsPanel.h"
#include "content/ShopPanel.h"
#include "content/TutorialHints.h"
#include "content/SocialPanels.h"
#include "content/StartLine.h"
#include "content/Track.h"
#include "content/sound/SoundObjects.h"
#include "ads/banner.h"
#include "data/managerdata.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "runner/Autoplay.h"
#include "track/WorldOrigin.h"
#include "ui/Pausegame.h"

namespace content {

namespace {

// The saved values come first: everything built after them may read a key as it wakes.
void BuildData() { rr::GameObject::Create("managerdata").AddComponent<game::managerdata>(); }

}  // namespace

void BuildGameScene() {
  // Every scene is built at the origin.
  game::WorldOrigin::Reset();
  BuildData();
  BuildSoundManager();
  rr::GameObject& runner = BuildRunner();
  // A tap on the runner notes a line in the log, for whoever looks into the input.
  runner.AddComponent<game::Pausegame>();
  RegisterRunnerState();
  BuildTrack();
  BuildIntroStretch();
  BuildPickups(runner);
  BuildStartLine();
  BuildSkyline(runner);
  BuildChaserAndCamera(runner);
  BuildInterface();
  BuildGhost();
  BuildSocial();
  BuildShops();
  BuildSettingsPanel();
  BuildPausePanel();
  BuildTutorialHints();
  BuildAds();
  // The banner is up from the scene's start (its loading bar and menu) until a run hides it.
  rr::GameObject::Create("banner").AddComponent<game::banner>();
  game::Autoplay::AddIfEnabled();
}

}  // namespace content
