#include "content/Panels.h"

#include "content/CrossPromoContent.h"
#include "content/InterfaceKit.h"
#include "content/SelectedCharacterPicture.h"
#include "data/managerdata.h"
#include "platform/engine/Component.h"
#include "platform/engine/ui/RectTransform.h"
#include "replay/WatchAgain.h"
#include "replay/WatchAgainButton.h"
#include "runner/Playermuving.h"
#include "track/goodCPU.h"
#include "ui/MainMenuScript.h"
#include "ui/ShowCcterlost.h"
#include "ui/ShowCharacterinmenulost.h"

namespace content {

using rr::GameObject;
using rr::Vec2;
using namespace content::ui;
namespace c = content::ui::colour;
using HAlign = rr::ui::Text::HAlign;

namespace {

// A balance chip of the menu: an icon and a number on a rounded card.
rr::ui::Text& Chip(const char* name, GameObject& parent, float x, float y, uint32_t rgb,
                   GameObject& (*icon)(std::string_view, GameObject&, Vec2, Vec2, float)) {
  GameObject& chip = Box(std::string(name) + "_chip", parent, Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(x, y), Vec2(330, 112));
  Card(chip, Rgb(c::kNight, 0.78f), 56).setRaycastTarget(false);
  icon(std::string(name) + "_icon", chip, Vec2(0, 0.5f), Vec2(50, 0), 60);
  // Room for seven digits, clear of the icon.
  return Label(name, chip, Vec2(1, 0.5f), Vec2(-22, 0), Vec2(218, 100), "0", 52, rgb, true, HAlign::Right);
}

// A row of the score panel: a caption on the left and a number on the right.
rr::ui::Text& Row(const char* name, GameObject& card, float y, const char* caption, float size, uint32_t rgb) {
  // The caption gets a suffix so that the bare name belongs to the number alone, the part that is
  // returned and rewritten.
  Label((std::string(name) + "_caption").c_str(), card, Vec2(0, 1), Vec2(60, y), Vec2(380, 90), caption, 48, c::kSky,
        true, HAlign::Left);
  // The box grows with the font: size 120 gets a height of 140, size 64 a height of 84.
  return Label(name, card, Vec2(1, 1), Vec2(-60, y), Vec2(480, size + 20), "0", size, rgb, true, HAlign::Right);
}

// A button that cannot do what it says: grey.
constexpr uint32_t kFaded = 0x5C677D;

// The revive button is bright only while the player holds the keys it asks for; a tap on the faded
// one still says why nothing happens.
class ReviveButtonLook final : public rr::Component {
 public:
  rr::Ref<rr::ui::Image> back;
  rr::Ref<game::UImanager> manager;
  void Update() override {
    game::UImanager* ui = manager.get();
    rr::ui::Image* image = back.get();
    const game::managerdata* d = game::managerdata::manager;
    if (!ui || !image || !d) return;
    const bool affordable = d->getkey() >= ui->needkey;
    if (shown_ && affordable == affordable_) return;
    shown_ = true;
    affordable_ = affordable;
    image->setColor(Rgb(affordable ? c::kLeaf : kFaded));
  }
  void OnDisable() override { shown_ = false; }

 private:
  bool shown_ = false;
  bool affordable_ = false;
};

// The score panel's back leaves a window at the lower left, beside the buttons, where the selected
// character stands in front of the lens.
}  // namespace

void BuildLoadingPanel(GameObject& canvas, game::UImanager& ui) {
  GameObject& panel = Panel("paneloading", canvas, Rgb(c::kNight));
  ui.paneloading = &panel;
  Label("loading_title", panel, Vec2(0.5f, 0.62f), Vec2(0), Vec2(1000, 200), "RAIL RUSH", 150, c::kSun);
  Label("loading_tagline", panel, Vec2(0.5f, 0.62f), Vec2(0, -150), Vec2(1000, 80), "Run the rails. Dodge the trains.",
        50, c::kWhite, false);
  Label("loading_caption", panel, Vec2(0.5f, 0.25f), Vec2(0, 90), Vec2(800, 70), "Loading...", 52, c::kSky);
  // The range ends at 99, so the bar is already full at that value, unlike the revive bar, which
  // runs to 100.
  ui.Ontheloading = &Bar("Ontheloading", panel, Vec2(0.5f, 0.25f), Vec2(0), Vec2(820, 64), 0, 99, c::kSun);
}

void BuildMainMenu(GameObject& canvas, game::UImanager& ui) {
  GameObject& menu = Panel("panelmain", canvas, Rgb(0, 0));
  ui.panelmain = &menu;

  ui.showcoin = &Chip("showcoin", menu, -350, -50, c::kSun, &CoinIcon);
  ui.showkey = &Chip("showkey", menu, 0, -50, c::kSky, &KeyIcon);
  ui.showvan = &Chip("showvan", menu, 350, -50, 0xFF8FC7, &BoardIcon);

  GameObject& best = Box("bestcard", menu, Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -200), Vec2(620, 190));
  Card(best, Rgb(c::kNight, 0.78f), 60).setRaycastTarget(false);
  Label("bestcard_caption", best, Vec2(0.5f, 1), Vec2(0, -40), Vec2(560, 60), "BEST SCORE", 44, c::kSky);
  ui.ShowHighscor3D = &Label("ShowHighscor3D", best, Vec2(0.5f, 0), Vec2(0, 62), Vec2(580, 110), "0", 84,
                             c::kWhite);

  GameObject& boards = Box("boardsline", menu, Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0, 470), Vec2(640, 96));
  Card(boards, Rgb(c::kNight, 0.65f), 48).setRaycastTarget(false);
  BoardIcon("boardsline_icon", boards, Vec2(0, 0.5f), Vec2(80, 0), 90);
  Label("boardsline_caption", boards, Vec2(0, 0.5f), Vec2(150, 0), Vec2(360, 80), "Double-tap to ride", 36, c::kWhite,
        false, HAlign::Left);
  ui.showvan1 = &Label("showvan1", boards, Vec2(1, 0.5f), Vec2(-40, 0), Vec2(120, 80), "0", 56, 0xFF8FC7, true,
                       HAlign::Right);

  rr::ui::Button& play = Press("btnplay", menu, Vec2(0.5f, 0), Vec2(0, 290), Vec2(660, 210), "PLAY", 120, c::kLeaf);
  ui.btnplay = &play;
  auto& script = play.gameObject().AddComponent<game::MainMenuScript>();
  play.AddListener([&script] { script.PlayBtn(); });
  play.AddListener([&ui] { ui.play(); });
  PlaceCrossPromoIcon(menu);
}

void BuildRevivePanel(GameObject& canvas, game::UImanager& ui) {
  GameObject& panel = Panel("panelseleckey", canvas, Rgb(c::kInk, 0.45f));
  ui.panelseleckey = &panel;
  GameObject& card = Box("revivecard", panel, Vec2(0.5f), Vec2(0.5f), Vec2(0, 40), Vec2(880, 940));
  Card(card, Rgb(c::kNight, 0.94f), 70).setRaycastTarget(false);
  Label("revive_title", card, Vec2(0.5f, 1), Vec2(0, -100), Vec2(800, 130), "SAVE ME!", 110, c::kSun);

  // The price, as big as the title: it is the one thing to read in three seconds.
  KeyIcon("revive_keyicon", card, Vec2(0.5f, 1), Vec2(-140, -290), 150);
  ui.yourkeyneed = &Label("yourkeyneed", card, Vec2(0.5f, 1), Vec2(150, -290), Vec2(300, 170), "1", 150, c::kWhite);

  Label("yourkey_caption", card, Vec2(0.5f, 1), Vec2(-90, -440), Vec2(440, 70), "YOUR KEYS", 50, c::kSky, true,
        HAlign::Right);
  ui.yourkey = &Label("yourkey", card, Vec2(0.5f, 1), Vec2(160, -440), Vec2(200, 80), "0", 64, c::kSky, true,
                      HAlign::Left);

  rr::ui::Slider& bar = Bar("timerforkey", card, Vec2(0.5f, 1), Vec2(0, -560), Vec2(720, 60), 0, 100, c::kBerry);
  bar.setValue(100);
  ui.timerforkey = &bar;

  rr::ui::Button& use = Press("btnusekey", card, Vec2(0.5f, 0), Vec2(0, 160), Vec2(640, 180), "USE KEYS", 86, c::kLeaf);
  use.AddListener([&ui] { ui.ontheseleckey(); });
  auto& look = use.gameObject().AddComponent<ReviveButtonLook>();
  look.back = use.GetComponent<rr::ui::Image>();
  look.manager = &ui;

  // Below the card, clear of the button: the player may still pay once more keys are at hand.
  GameObject& notice = Box("notinapkey", panel, Vec2(0.5f, 0), Vec2(0.5f), Vec2(0, 370), Vec2(760, 220));
  Card(notice, Rgb(c::kBerry), 60);
  Label("notinapkey_text", notice, Vec2(0.5f, 1), Vec2(0, -62), Vec2(700, 80), "Not enough keys!", 60, c::kWhite);
  rr::ui::Button& ok = Press("btnhidenotinapkey", notice, Vec2(0.5f, 0), Vec2(0, 58), Vec2(240, 84), "OK", 50, c::kInk);
  ok.AddListener([&ui] { ui.Hidenotinnapkey(); });
  notice.SetActive(false);
  ui.notinapkey = &notice;
  panel.SetActive(false);
}

void BuildScorePanel(GameObject& canvas, game::UImanager& ui) {
  GameObject& panel = Panel("panellost", canvas, Rgb(c::kNight));
  ui.panellost = &panel;
  // The selected character stands by the panel while it shows. The panel is hidden when the scene
  // loads, so even its first showing is the game's own.
  panel.AddComponent<game::ShowCcterlost>().intshow = true;
  Label("lost_title", panel, Vec2(0.5f, 1), Vec2(0, -170), Vec2(1000, 150), "RUN OVER", 130, c::kSun);
  // The character the run was played with, beside the best: a picture of each character, the
  // selected one shown whenever the panel is. Pictures, not models before the lens, so that the
  // character stands whole inside the panel whatever the window's shape.
  GameObject& view = Box("showPlayeronlost", panel, Vec2(0.5f, 1), Vec2(0.5f), Vec2(-365, -340), Vec2(150));
  GameObject& figures = Fill("allplayer", view);
  for (const char* key : game::Playermuving::kCharacterKeys) {
    // Each picture is made the first time its character is shown.
    GameObject& figure = Box(key, figures, Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(150));
    figure.AddComponent<rr::ui::Image>().setRaycastTarget(false);
    figure.AddComponent<SelectedCharacterPicture>();
    figure.SetActive(false);
  }
  view.AddComponent<game::ShowCharacterinmenulost>().allplayer = &figures;
  ui.showPlayeronlost = &view;

  // Room for seven digits beside the caption; the badge and the picture are centred together.
  GameObject& crown = Box("lost_bestbadge", panel, Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(80, -290), Vec2(720, 100));
  Card(crown, Rgb(c::kSea), 50).setRaycastTarget(false);
  Label("lost_bestbadge_caption", crown, Vec2(0, 0.5f), Vec2(40, 0), Vec2(300, 80), "HIGH SCORE", 42, c::kSky, true,
        HAlign::Left);
  ui.showhighscoreinpanellost = &Label("showhighscoreinpanellost", crown, Vec2(1, 0.5f), Vec2(-40, 0), Vec2(320, 90),
                                       "0", 60, c::kWhite, true, HAlign::Right);

  GameObject& card = Box("lost_card", panel, Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -440), Vec2(940, 760));
  Card(card, Rgb(c::kSea, 0.85f), 70).setRaycastTarget(false);
  ui.yourcoinmuvingnow = &Row("yourcoinmuvingnow", card, -110, "SCORE", 120, c::kWhite);
  ui.yourcoinnow = &Row("yourcoinnow", card, -270, "COINS", 100, c::kSun);
  ui.yourcoinmuving = &Row("yourcoinmuving", card, -410, "BEST", 64, c::kWhite);

  // The balances after this run was banked.
  GameObject& balances = Box("lost_balances", card, Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0, 40), Vec2(860, 150));
  Card(balances, Rgb(c::kNight, 0.8f), 50).setRaycastTarget(false);
  CoinIcon("lost_coinicon", balances, Vec2(0, 0.5f), Vec2(80, 0), 76);
  ui.yourcoin = &Label("yourcoin", balances, Vec2(0, 0.5f), Vec2(140, 0), Vec2(300, 100), "0", 64, c::kSun, true,
                       HAlign::Left);
  KeyIcon("lost_keyicon", balances, Vec2(0.5f, 0.5f), Vec2(140, 0), 76);
  ui.yourkeytxt = &Label("yourkeytxt", balances, Vec2(0.5f, 0.5f), Vec2(210, 0), Vec2(200, 100), "0", 64, c::kSky, true,
                         HAlign::Left);

  rr::ui::Button& again = Press("Playagainshowhide", panel, Vec2(0.5f, 0), Vec2(0, 420), Vec2(720, 200), "PLAY AGAIN",
                                96, c::kLeaf);
  again.AddListener([&ui] { ui.playAgain(); });
  // The offer's time-out shut the proximity volume and shortened the view; the new run needs both.
  again.AddListener([] {
    if (game::goodCPU* volume = game::goodCPU::intance) volume->GetStartrotay(true);
  });
  ui.Playagainshowhide = &again;
  rr::ui::Button& home = Press("btnhome", panel, Vec2(0.5f, 0), Vec2(0, 200), Vec2(480, 150), "HOME", 72, c::kSea);
  home.AddListener([&ui] { ui.gotohome(); });
  // Between the run's figures and PLAY AGAIN: the crash is shown again, then the panel is back.
  rr::ui::Button& watch = Press("btnhowdidIdie", panel, Vec2(0.5f, 0), Vec2(0, 620), Vec2(620, 110), "HOW DID I DIE?",
                                54, c::kBerry);
  watch.AddListener([] { game::WatchAgain::Request(); });
  auto& says = watch.gameObject().AddComponent<game::WatchAgainButton>();
  if (GameObject* caption = watch.gameObject().FindChild("btnhowdidIdie_caption"))
    says.caption = caption->GetComponent<rr::ui::Text>();
  panel.SetActive(false);
}

void BuildNewBestView(GameObject& canvas, game::UImanager& ui) {
  GameObject& view = Panel("newcoinmaxmung", canvas, Rgb(0, 0));
  ui.newcoinmaxmung = &view;
  // The whole screen is the tap that goes on to the score panel.
  rr::ui::Button& tap = Press("btntapcontinue", view, Vec2(0.5f), Vec2(0), Vec2(1080, 1920), "", 10, c::kNight);
  // Press makes an ordinary button; here it becomes a sheet over the screen. The colour is thinned
  // so the scene shows through, and the corners are squared so that none of them is left
  // uncovered.
  if (auto* back = tap.GetComponent<rr::ui::Image>()) {
    back->setColor(Rgb(c::kNight, 0.35f));
    back->setCornerRadius(0);
  }
  // The lip is found by the button's name plus "_lip", so renaming the button means changing this
  // string too. If there is no such child, nothing is hidden.
  if (GameObject* lip = tap.gameObject().FindChild("btntapcontinue_lip")) lip->SetActive(false);
  tap.AddListener([&ui] { ui.tabtabcontinued(); });

  GameObject& banner = Box("newbest_banner", view, Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -110), Vec2(960, 380));
  // With touches off, a tap on the banner's card goes through to the screen-wide button.
  Card(banner, Rgb(c::kNight, 0.85f), 70).setRaycastTarget(false);
  Label("newbest_title", banner, Vec2(0.5f, 1), Vec2(0, -90), Vec2(920, 120), "NEW HIGH SCORE!", 84, c::kSun);
  ui.newsoccoretxt = &Label("newsoccoretxt", banner, Vec2(0.5f, 0), Vec2(0, 110), Vec2(900, 190), "0", 170, c::kWhite);
  Label("newbest_tap", view, Vec2(0.5f, 0), Vec2(0, 170), Vec2(900, 90), "Tap to continue", 60, c::kWhite);
  view.SetActive(false);
}

}  // namespace content
