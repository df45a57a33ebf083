#include "content/Interface.h"

#include <nlohmann/json.hpp>

#include "camera/Perencamera.h"
#include "content/CharacterModels.h"
#include "content/Hud.h"
#include "content/PowerupHud.h"
#include "content/InterfaceKit.h"
#include "content/InterfaceLayers.h"
#include "content/MysteryBox.h"
#include "content/Panels.h"
#include "platform/engine/Camera.h"
#include "platform/engine/StateDump.h"
#include "platform/engine/ui/Canvas.h"
#include "runner/Playermuving.h"
#include "ui/NewHighscore.h"
#include "ui/SaveNotice.h"
#include "ui/UImanager.h"

namespace content {

namespace {

using rr::GameObject;

// Takes the first object that has both the tag and a camera component, or null when there is none.
GameObject* SceneCamera() {
  for (GameObject* o : GameObject::All())
    if (o->CompareTag("MainCamera") && o->GetComponent<rr::Camera>()) return o;
  return nullptr;
}

GameObject* CameraRig() {
  for (GameObject* o : GameObject::All())
    if (o->GetComponent<game::Perencamera>()) return o;
  return nullptr;
}

// The new-best figure stands close in front of the lens: when the offer runs out the camera draws
// only its first 3 units, so the figure is all that shows behind the banner.
void BuildNewBestFigure(game::UImanager& ui) {
  GameObject* lens = SceneCamera();
  if (!lens) return;
  GameObject& stand = GameObject::Create("opennewHideSocore", lens);
  stand.transform().setLocalPosition({0, -0.95f, 2.9f});
  GameObject& mark = GameObject::Create("newbest_mark", lens);
  mark.transform().setLocalPosition({0, -0.95f, 1.4f});
  auto& glide = stand.AddComponent<game::NewHighscore>();
  glide.getnewPosition = &mark;

  GameObject& list = GameObject::Create("Lischaracter", &stand);
  list.transform().setLocalEulerAngles({0, 180, 0});
  list.transform().setLocalScale(rr::Vec3(0.75f));
  for (int i = 0; i < game::Playermuving::kCharacters; ++i) BuildCharacter(list, i).model->SetActive(false);
  stand.SetActive(false);
  ui.opennewHideSocore = &stand;
  ui.Lischaracter = &list;
}

// Over the shops (11), the settings (12) and the social screens (10).
constexpr int kPopupLayer = 40;

// Escape on the menu asks before the game quits, as a phone's back key does.
void BuildQuitPrompt(GameObject& popups, game::UImanager& manager) {
  using rr::Vec2;
  namespace c = ui::colour;
  GameObject& prompt = ui::Panel("panelquit", popups, ui::Rgb(c::kInk, 0.75f));
  GameObject& card = ui::Box("quit_card", prompt, Vec2(0.5f), Vec2(0.5f), Vec2(0, 40), Vec2(860, 560));
  ui::Card(card, ui::Rgb(c::kNight), 60);
  ui::Label("quit_title", card, Vec2(0.5f, 1), Vec2(0, -130), Vec2(800, 120), "QUIT THE GAME?", 86, c::kSun);
  ui::Press("btnquityes", card, Vec2(0.5f, 0), Vec2(-200, 140), Vec2(340, 160), "QUIT", 64, c::kBerry)
      .AddListener([&manager] { manager.ExitGame(); });
  ui::Press("btnquitno", card, Vec2(0.5f, 0), Vec2(200, 140), Vec2(340, 160), "STAY", 64, c::kLeaf)
      .AddListener([&prompt] { prompt.SetActive(false); });
  prompt.SetActive(false);
  manager.panelquit = &prompt;
}

// Over the popups and the launch splash (800), under the adverts (900).
constexpr int kSaveNoticeLayer = 850;

// The strip that says the save is not being kept, at the top of every screen, the shops' included.
// It keeps its band while it shows, so that every screen lays out below it (and below the banner).
void BuildSaveNotice() {
  GameObject& canvas = GameObject::Create("SaveNoticeCanvas");
  auto& layer = canvas.AddComponent<rr::ui::Canvas>();
  layer.setSortingOrder(kSaveNoticeLayer);
  const rr::Vec2 size(1080, game::SaveNotice::kHeight);
  GameObject& strip = ui::Box("savenotice", canvas, rr::Vec2(0.5f, 1), rr::Vec2(0.5f, 1), rr::Vec2(0, 0), size);
  ui::Card(strip, rr::Vec4(0.9f, 0.22f, 0.27f, 0.95f), 0);
  auto& notice = strip.AddComponent<game::SaveNotice>();
  notice.band = &layer;
  notice.message = &ui::Label("savenotice_text", strip, rr::Vec2(0.5f), rr::Vec2(0), size - rr::Vec2(60, 16), "", 38);
  notice.message->setWrap(true);
}

void RegisterInterfaceState() {
  // The callback captures nothing and reads the values when a dump is taken. The counters are
  // static, but the last two fields need a live manager and are left out without one.
  rr::StateDump::Register("flow", [] {
    nlohmann::json j;
    j["score"] = game::UImanager::coinmuving;
    j["coins"] = game::UImanager::coin;
    j["coinforuplv"] = game::UImanager::coinforuplv;
    if (game::UImanager* ui = game::UImanager::uimanager) {
      j["needkey"] = ui->needkey;
      j["checkthedie"] = ui->checkthedie;
    }
    return j;
  });
}

}  // namespace

void BuildInterface() {
  GameObject& root = GameObject::Create("UImanager");
  auto& ui = root.AddComponent<game::UImanager>();
  ui.camerafolow = CameraRig();

  GameObject& canvas = GameObject::Create("Canvas");
  canvas.AddComponent<rr::ui::Canvas>();
  // Back to front: the HUD under the run's panels, the loading bar over everything.
  BuildMainMenu(canvas, ui);
  BuildHud(canvas, ui);
  WirePowerupHud(ui);
  BuildRevivePanel(canvas, ui);
  BuildScorePanel(canvas, ui);
  BuildNewBestView(canvas, ui);
  // Panels opened from other panels (the box from the shop, the cross-promotion panel over the
  // menu) stand above every screen and under the adverts.
  GameObject& popups = GameObject::Create(kPopupCanvas);
  popups.AddComponent<rr::ui::Canvas>().setSortingOrder(kPopupLayer);
  BuildMysteryBox(popups, ui);
  BuildQuitPrompt(popups, ui);
  BuildLoadingPanel(canvas, ui);
  BuildSaveNotice();
  auto& layers = canvas.AddComponent<InterfaceLayers>();
  for (const char* screen : {"panelseleckey", "panellost", "newcoinmaxmung", "paneloading"})
    layers.onTop.emplace_back(canvas.FindChild(screen));
  BuildNewBestFigure(ui);
  RegisterInterfaceState();
}

}  // namespace content
