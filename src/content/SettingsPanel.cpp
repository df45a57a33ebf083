/*
 * Builds the settings sheet once, on a canvas of its own, and hands the parts that change later to
 * the scene's UImanager. Sound, restart, quit and close go straight to UImanager, while the ghost
 * switch talks to game::Ghost and rewrites its own caption. The sheet starts hidden and is reached
 * afterwards through UImanager's showsetting.
 */
#include "content/SettingsPanel.h"

#include "content/InterfaceKit.h"
#include "platform/engine/ui/Canvas.h"
#include "replay/Ghost.h"
#include "ui/UImanager.h"

namespace content {

namespace {

using rr::GameObject;
using rr::Vec2;
using namespace ui;
namespace c = ui::colour;

// Over every other screen: it opens over the menu, the shop's menu buttons and the pause panel.
constexpr int kSettingsLayer = 12;

}  // namespace

// UImanager must already be in the scene: without it nothing is built, not even the canvas. The
// listeners keep its plain pointer, so it must live as long as these buttons.
void BuildSettingsPanel() {
  GameObject* holder = GameObject::Find("UImanager");
  game::UImanager* ui = holder ? holder->GetComponent<game::UImanager>() : nullptr;
  if (!ui) return;
  GameObject& canvas = GameObject::Create("SettingsCanvas");
  canvas.AddComponent<rr::ui::Canvas>().setSortingOrder(kSettingsLayer);

  GameObject& panel = Panel("showsetting", canvas, Rgb(c::kInk, 0.6f));
  ui->showsetting = &panel;
  GameObject& card = Box("setting_card", panel, Vec2(0.5f), Vec2(0.5f), Vec2(0, 40), Vec2(880, 1200));
  Card(card, Rgb(c::kNight), 60);
  Label("setting_title", card, Vec2(0.5f, 1), Vec2(0, -110), Vec2(800, 120), "SETTINGS", 100, c::kSun);

  rr::ui::Button& sound = Press("btnsound", card, Vec2(0.5f, 1), Vec2(0, -290), Vec2(700, 170), "", 0, c::kSea);
  GameObject& speaker = Box("btnsound_speaker", sound.gameObject(), Vec2(0, 0.5f), Vec2(0.5f), Vec2(120, 4), Vec2(110));
  Card(speaker, Rgb(c::kWhite), 24).setRaycastTarget(false);
  GameObject& cone = Box("btnsound_cone", speaker, Vec2(0.5f), Vec2(0.5f), Vec2(10, 0), Vec2(50, 80));
  Card(cone, Rgb(c::kSea), 12).setRaycastTarget(false);
  GameObject& off = Box("notshowsound", speaker, Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(140, 24));
  Card(off, Rgb(c::kBerry), 12).setRaycastTarget(false);
  ui->notshowsound = &off;
  // The bar across the speaker starts hidden, to agree with the "Sound On" caption made next.
  off.SetActive(false);
  ui->showsown = &Label("showsown", sound.gameObject(), Vec2(0, 0.5f), Vec2(230, 4), Vec2(440, 110), "Sound On", 70,
                        c::kWhite, true, rr::ui::Text::HAlign::Left);
  sound.AddListener([ui] { ui->changesound(); });

  // The best run's ghost beside the runner, on or off.
  const auto ghostCaption = [] { return game::Ghost::SettingOn() ? "Ghost On" : "Ghost Off"; };
  rr::ui::Button& ghost =
      Press("btnghost", card, Vec2(0.5f, 1), Vec2(0, -480), Vec2(700, 170), ghostCaption(), 66, c::kSky);
  // The caption is the Text below the button, fetched once; the null check in the listener covers
  // a button without one.
  rr::ui::Text* ghostText = ghost.gameObject().GetComponentInChildren<rr::ui::Text>();
  ghost.AddListener([ghostText, ghostCaption] {
    // Flip first, then read the setting back for the caption: from on, SetSetting(false) runs and
    // the button says "Ghost Off".
    game::Ghost::SetSetting(!game::Ghost::SettingOn());
    if (ghostText) ghostText->setText(ghostCaption());
  });

  // The game starts afresh, through its loading bar to the menu; from a paused run too.
  rr::ui::Button& restart = Press("btnrestartgame", card, Vec2(0.5f, 1), Vec2(0, -665), Vec2(700, 150), "RESTART GAME",
                                  60, c::kSun);
  restart.AddListener([ui] { ui->playAgainnnn(); });
  rr::ui::Button& quit = Press("btnexitgame", card, Vec2(0.5f, 1), Vec2(0, -835), Vec2(700, 150), "QUIT GAME", 60,
                               c::kBerry);
  quit.AddListener([ui] { ui->ExitGame(); });
  rr::ui::Button& close = Press("btnclosesetting", card, Vec2(0.5f, 0), Vec2(0, 130), Vec2(520, 160), "CLOSE", 70,
                                c::kLeaf);
  close.AddListener([ui] { ui->closeonthesetting(); });
  panel.SetActive(false);
}

}  // namespace content
