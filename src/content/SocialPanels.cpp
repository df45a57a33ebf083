/*
 * Builds the social screens on a canvas of their own: a leaderboard, a free-coins page, a share
 * sheet, the menu buttons that open them and the notices that drop in from above. BuildSocial
 * creates the fb and BuyADS components first and passes them to the builders, which store what
 * they make in the components' fields. Button presses then call back into those same components.
 * The sheets and notice cards start hidden and are shown later. The building order matters twice:
 * it sets what is drawn over what, and the menu buttons can only be wired once the panels exist.
 */
#include "content/SocialPanels.h"

#include <functional>
#include <string>

#include "content/InterfaceKit.h"
#include "content/SocialViews.h"
#include "platform/android/AndroidServices.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/settings/Settings.h"
#include "platform/store/KeyValueStore.h"
#include "social/BuyADS.h"
#include "social/FbLogger.h"
#include "social/fb.h"
#include "ui/UImanager.h"

namespace content {

using rr::GameObject;
using rr::Vec2;
using namespace content::ui;
namespace c = content::ui::colour;
using HAlign = rr::ui::Text::HAlign;

namespace {

// The maker's other apps offered for coins: name, package, coins.
struct PromotedApp {
  const char* title;
  const char* package;
  // The amount is text because it goes straight onto the entry's button label, and that label is
  // what a press hands to BuyADS.
  const char* coins;
  bool otherPlatform;  // listed for the other phone platform only
  uint32_t rgb;
};
// The order here gives the slot numbers used in object names, so the first entry becomes applink1.
// BuildFreeCoins has five address and icon fields to fill, so this table must not grow past five
// entries. One app listed for both platforms takes two slots.
constexpr PromotedApp kPromotedApps[] = {
    {"Sky Hop", "com.railrush.skyhop", "150", false, 0x7B2CBF},
    {"Tiny Trains", "com.railrush.tinytrains", "200", false, 0xF77F00},
    {"Lane Golf", "com.railrush.lanegolf", "100", false, 0x2A9D8F},
    {"Sky Hop", "id1000000001", "150", true, 0x7B2CBF},
};

// A notice card that an animator drops in from the top of the screen.
rr::Animator& Notice(std::string_view name, GameObject& canvas, float y, uint32_t rgb, std::string_view text,
                     rr::ui::Text** label) {
  // The holder stays active while only the card inside it is hidden, so the view component on the
  // holder is there before the card first shows.
  GameObject& holder = Fill(name, canvas);
  auto& animator = holder.AddComponent<rr::Animator>();
  // Unscaled time lets the notice move even when the game's time scale is zero, as in a pause.
  animator.setUpdateMode(rr::Animator::UpdateMode::Unscaled);
  animator.setEnabled(false);
  GameObject& card = Box(std::string(name) + "_card", holder, Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, y), Vec2(860, 170));
  Card(card, Rgb(rgb, 0.96f), 50).setRaycastTarget(false);
  rr::ui::Text& t = Label(std::string(name) + "_text", card, Vec2(0.5f), Vec2(0), Vec2(800, 140), text, 54);
  // Callers whose text never changes pass nullptr; the others get the label back so that they can
  // write into it later.
  if (label) *label = &t;
  card.SetActive(false);
  auto& view = holder.AddComponent<SocialNoticeView>();
  view.animator = &animator;
  view.card = &card;
  view.restY = y;
  // The card hangs from its top edge and is 170 high, so at 260 its lower edge is still 90 above
  // the top of the screen and nothing of it shows.
  view.hiddenY = 260;
  return animator;
}

// Shared frame of the three full panels: background, title and a close button that hides the panel
// without destroying it, so its contents and the pointers to them last until it is opened again.
// It is returned inactive, and callers fill it while it is hidden.
GameObject& Sheet(std::string_view name, GameObject& canvas, std::string_view title, std::string_view closeName) {
  GameObject& panel = Panel(name, canvas, Rgb(c::kNight, 0.97f));
  Label(std::string(name) + "_title", panel, Vec2(0.5f, 1), Vec2(-40, -130), Vec2(700, 120), title, 76, c::kSun);
  rr::ui::Button& close = Press(closeName, panel, Vec2(1, 1), Vec2(-110, -130), Vec2(130, 130), "X", 70, c::kBerry);
  close.AddListener([&panel] { panel.SetActive(false); });
  panel.SetActive(false);
  return panel;
}

// One leaderboard row: rank, avatar, name, score, on a card the game colours for the player's own.
void BuildRow(GameObject& row) {
  // Each row is built at the same spot, the top of the list, so the stacking is left to the list's
  // layout component.
  rr::ui::RectTransform::Of(row).Place(Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0), Vec2(900, 150));
  Card(row, Rgb(c::kSea), 40);
  // No pointers to these parts are kept, so the child names are the handle by which a row can be
  // filled; the texts start empty for that reason.
  Label("stt", row, Vec2(0, 0.5f), Vec2(70, 0), Vec2(110, 100), "", 60, c::kSun);
  GameObject& avatar = Box("Avatar", row, Vec2(0, 0.5f), Vec2(0.5f), Vec2(200, 0), Vec2(116));
  Card(avatar, Rgb(c::kWhite), 20).setRaycastTarget(false);
  Label("name", row, Vec2(0, 0.5f), Vec2(290, 0), Vec2(400, 100), "", 50, c::kWhite, true, HAlign::Left);
  Label("coin", row, Vec2(1, 0.5f), Vec2(-40, 0), Vec2(220, 100), "", 54, c::kWhite, true, HAlign::Right);
}

// Fills the fields of fb as it goes. The online strip and the score area start hidden while the
// log-in prompt starts visible, so the panel first opens in its logged-out state.
void BuildLeaderboard(GameObject& canvas, game::fb& social) {
  GameObject& panel = Sheet("PanelActip", canvas, "LEADERBOARD", "btnclosesocial");
  social.PanelActip = &panel;

  // The player once online: avatar and name.
  GameObject& online = Box("PanelOnline", panel, Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -230), Vec2(900, 200));
  Card(online, Rgb(c::kSea, 0.8f), 50).setEnabled(false);
  social.PanelOnline = &online;
  GameObject& avatar = Box("picture", online, Vec2(0, 0.5f), Vec2(0.5f), Vec2(120, 0), Vec2(160));
  social.picture = &Card(avatar, Rgb(c::kWhite), 30);
  social.name = &Label("name", online, Vec2(0, 0.5f), Vec2(230, 0), Vec2(620, 110), "", 60, c::kWhite, true,
                       HAlign::Left);
  online.SetActive(false);

  // The prompt, with the log-in button on it: both go once logged in.
  GameObject& prompt = Box("imglog", panel, Vec2(0.5f), Vec2(0.5f), Vec2(0, 120), Vec2(900, 520));
  social.imglog = &Card(prompt, Rgb(c::kSea), 60);
  Label("imglog_text", prompt, Vec2(0.5f, 1), Vec2(0, -120), Vec2(820, 100), "See how your friends run", 50);
  Label("imglog_reward", prompt, Vec2(0.5f, 1), Vec2(0, -220), Vec2(820, 80), "and post your best score", 44, c::kSky,
        false);
  rr::ui::Button& login = Press("btnlogin", prompt, Vec2(0.5f, 0), Vec2(0, 130), Vec2(620, 170), "LOG IN", 80, 0x3B5998);
  login.AddListener([&social] { social.longin(); });
  // Parented to the panel and not to the prompt, so this line of text can stay on screen after the
  // prompt is hidden.
  social.whattex = &Label("whattex", panel, Vec2(0.5f), Vec2(0, -200), Vec2(900, 80), "", 44, c::kSky, false);

  // The scores: a header that stays, then one row per entry.
  GameObject& area = Box("cldt", panel, Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0, 120), Vec2(960, 1380));
  Card(area, Rgb(c::kInk, 0.5f), 50).setEnabled(false);
  social.cldt = &area;
  // The view reaches from 30 to 1150 below the top of the 1380 high area. The tip takes 30 to 220
  // from the bottom, so it begins at 1160 and leaves a gap of 10. Change these heights together.
  GameObject& view = Box("leaderboardview", area, Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -30), Vec2(920, 1120));
  // Fully transparent, but it still gives the view a graphic, so a drag that starts between two
  // rows has something to land on.
  Card(view, Rgb(0, 0), 0);
  auto& scroll = view.AddComponent<rr::ui::ScrollView>();
  scroll.setHorizontal(false);
  GameObject& list = Box("scolepanenlis", view, Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0), Vec2(900, 1120));
  auto& layout = list.AddComponent<SocialListLayout>();
  // Equal to the height of the view, so a short list still fills it.
  layout.minHeight = 1120;
  scroll.setContent(&rr::ui::RectTransform::Of(list));
  social.scolepanenlis = &list;
  GameObject& header = Box("leaderboardheader", list, Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0), Vec2(900, 150));
  // The tag tells the header apart from the score rows beside it in the list, which BuildRow
  // leaves untagged.
  header.setTag("earm");
  Label("leaderboardheader_text", header, Vec2(0.5f), Vec2(0), Vec2(860, 100), "FRIENDS' SCORES", 50, c::kSun);
  // The prefab holds the function itself, so BuildRow has to stay a plain function without
  // captured state.
  social.scolepanen = rr::Prefab{"scolepanen", &BuildRow};

  // The tip: the avatar of the player's own row.
  GameObject& tip = Box("leaderboardtip", area, Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0, 30), Vec2(900, 190));
  Card(tip, Rgb(c::kSea, 0.8f), 50).setRaycastTarget(false);
  GameObject& tipAvatar = Box("pictureshow", tip, Vec2(0, 0.5f), Vec2(0.5f), Vec2(110, 0), Vec2(150));
  social.pictureshow = &Card(tipAvatar, Rgb(c::kWhite), 30);
  social.pictureshow->setRaycastTarget(false);
  Label("leaderboardtip_text", tip, Vec2(0, 0.5f), Vec2(220, 0), Vec2(640, 100), "Beat the runner above you!", 46,
        c::kWhite, false, HAlign::Left);
  area.SetActive(false);
}

// Lays out the balances, the log-in reward, one entry per promoted app and the video button,
// storing the parts in BuyADS. The group of buttons and the offline line are separate children of
// the tab, so each can be shown without the other.
void BuildFreeCoins(GameObject& canvas, game::BuyADS& coins, game::fb& social) {
  GameObject& tab = Sheet("panelEarmCoin", canvas, "FREE COINS", "btncloseearm");
  coins.shopearm = &tab;
  CoinIcon("earm_coinicon", tab, Vec2(0.5f, 1), Vec2(-330, -270), 70);
  coins.texcoin = &Label("texcoin", tab, Vec2(0.5f, 1), Vec2(-150, -270), Vec2(260, 90), "0", 60, c::kSun, true,
                         HAlign::Center);
  KeyIcon("earm_keyicon", tab, Vec2(0.5f, 1), Vec2(120, -270), 70);
  coins.textkey = &Label("textkey", tab, Vec2(0.5f, 1), Vec2(290, -270), Vec2(220, 90), "0", 60, c::kSky);

  GameObject& group = Box("showbtnss_earm", tab, Vec2(0.5f), Vec2(0.5f), Vec2(0, -40), Vec2(960, 1300));
  coins.showbtnss = &group;
  rr::ui::Button& reward = Press("showbtn", group, Vec2(0.5f, 1), Vec2(0, -110), Vec2(860, 190), "LOG IN: +300", 72,
                                 0x3B5998);
  // The 300 appears in the button's caption and again in this message; both are plain text and
  // must be changed together.
  reward.AddListener([&social] { social.GetCoinInADS_Logto_Facebook("+300 coins for logging in!"); });
  coins.showbtn = &reward;
  coins.GetEarm = &Label("GetEarm", group, Vec2(0.5f, 1), Vec2(0, -250), Vec2(860, 70), "Log to get coin", 42, c::kSky,
                         false);

  float y = -400;
  int slot = 1;
  // These two arrays turn the numbered fields into something the loop can index: slot 1 fills
  // UrlApp1 and app1, and so on. Fields beyond the last table entry are left as they were.
  std::string* urls[] = {&coins.UrlApp1, &coins.UrlApp2, &coins.UrlApp3, &coins.UrlApp4, &coins.UrlApp5};
  rr::Ref<rr::ui::Image>* icons[] = {&coins.app1, &coins.app2, &coins.app3, &coins.app4, &coins.app5};
  for (const PromotedApp& app : kPromotedApps) {
    const std::string n = std::to_string(slot);
    GameObject& entry = Box("applink" + n, group, Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, y), Vec2(860, 200));
    Card(entry, Rgb(c::kSea), 50).setRaycastTarget(false);
    if (app.otherPlatform) entry.setTag("appios");
    GameObject& icon = Box("app" + n, entry, Vec2(0, 0.5f), Vec2(0.5f), Vec2(110, 0), Vec2(140));
    *icons[slot - 1] = &Card(icon, Rgb(app.rgb), 34);
    Label("applink" + n + "_title", entry, Vec2(0, 0.5f), Vec2(210, 30), Vec2(380, 70), app.title, 48, c::kWhite, true,
          HAlign::Left);
    Label("applink" + n + "_hint", entry, Vec2(0, 0.5f), Vec2(210, -36), Vec2(380, 60), "Try it for coins", 36, c::kSky,
          false, HAlign::Left);
    *urls[slot - 1] = rr::AndroidServices::StorePageUrl(app.package);
    rr::ui::Button& go = Press("btnapp" + n, entry, Vec2(1, 0.5f), Vec2(-150, 0), Vec2(240, 130), "", 0, c::kLeaf);
    rr::ui::Text& amount = Label("valuecoin" + n, go.gameObject(), Vec2(0.5f), Vec2(0, 4), Vec2(220, 110), app.coins, 60);
    rr::Ref<rr::ui::Text> label(&amount);
    // The listener keeps its own copy of the address, so a later change to the UrlApp field does
    // not alter where this button leads.
    const std::string url = *urls[slot - 1];
    // The label with the amount is handed over before the link is followed, so BuyADS has the
    // value by the time the player leaves for the store page.
    go.AddListener([&coins, label, url] {
      if (label) coins.Getvaluue(*label);
      coins.jumptolink(url);
    });
    coins.lisapp.emplace_back(&entry);
    // An entry for the other platform takes no room in the column. The three others sit at -400,
    // -630 and -860, which leaves y at -1090 for the fourth, and the video button then goes to
    // -1150.
    if (!app.otherPlatform) y -= 230;
    ++slot;
  }
  rr::ui::Button& video = Press("btnvideo", group, Vec2(0.5f, 1), Vec2(0, y - 60), Vec2(860, 170), "WATCH A VIDEO", 62,
                                c::kBerry);
  video.AddListener([&coins] { coins.Earm_tovide(); });

  GameObject& offline = Box("showbtnssnotinternet", tab, Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0, 90), Vec2(900, 90));
  coins.showbtnssnotinternet = &offline;
  Label("showbtnssnotinternet_text", offline, Vec2(0.5f), Vec2(0), Vec2(900, 80), "Free coins need the internet", 40,
        c::kSky, false);
}

// Unlike the other two builders it returns its sheet, because neither component has a field for it
// and the menu button needs it.
GameObject& BuildShareSheet(GameObject& canvas, game::fb& social) {
  GameObject& sheet = Sheet("panelshare", canvas, "SHARE", "btncloseshare");
  struct Entry {
    const char* name;
    const char* caption;
    uint32_t rgb;
    std::function<void()> action;
  };
  // The first two actions call different methods whose names differ only in the case of one
  // letter: share() for the link, Share() for the feed. The lambdas refer to the fb component and
  // not to locals here, so they remain valid after this array is gone.
  const Entry entries[] = {
      {"btnsharelink", "SHARE A LINK", 0x3B5998, [&social] { social.share(); }},
      {"btnsharefeed", "POST TO YOUR FEED", 0x3B5998, [&social] { social.Share(); }},
      {"btninvite", "INVITE FRIENDS", 0x3B5998, [&social] { social.moichoi(); }},
      {"btnshareapp", "TELL A FRIEND", c::kLeaf, [] { game::FbLogger::Instance().ShareAapp(); }},
      {"btnrateus", "RATE US", c::kSun, [] { game::FbLogger::Instance().RateUS(); }},
      {"btnmoreapps", "MORE GAMES", c::kSea, [] { game::FbLogger::Instance().MoreApps(); }},
      {"btnprivacy", "PRIVACY POLICY", c::kSea, [] { game::FbLogger::Instance().PrivacyPolicy(); }},
  };
  // Buttons are 170 high and 210 apart, which leaves gaps of 40; the seventh sits at -330 - 6 *
  // 210 = -1590.
  float y = -330;
  for (const Entry& e : entries) {
    Press(e.name, sheet, Vec2(0.5f, 1), Vec2(0, y), Vec2(820, 170), e.caption, 60, e.rgb).AddListener(e.action);
    y -= 210;
  }
  return sheet;
}

// Only creates the buttons. They must be made before the panels to lie beneath them, so their
// listeners are added afterwards by WireMenuButtons.
GameObject& BuildMenuButtons(GameObject& canvas, game::fb& social) {
  GameObject& group = Box("showbtnss", canvas, Vec2(1, 0.5f), Vec2(1, 0.5f), Vec2(-30, 60), Vec2(240, 700));
  social.showbtnss = &group;
  rr::ui::Button& top = Press("btnleaderboard", group, Vec2(0.5f, 1), Vec2(0, -110), Vec2(200, 200), "", 0, 0x3B5998);
  Label("btnleaderboard_text", top.gameObject(), Vec2(0.5f, 0), Vec2(0, 40), Vec2(190, 60), "FRIENDS", 36);
  GameObject& avatar = Box("imgshowmain", top.gameObject(), Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -22), Vec2(96));
  social.imgshowmain = &Card(avatar, Rgb(c::kWhite, 0.9f), 48);
  social.imgshowmain->setRaycastTarget(false);
  rr::ui::Button& coinsButton = Press("btnfreecoins", group, Vec2(0.5f), Vec2(0, 0), Vec2(200, 200), "", 0, c::kSun);
  CoinIcon("btnfreecoins_icon", coinsButton.gameObject(), Vec2(0.5f, 1), Vec2(0, -70), 80);
  Label("btnfreecoins_text", coinsButton.gameObject(), Vec2(0.5f, 0), Vec2(0, 40), Vec2(190, 60), "FREE", 40);
  Press("btnsharesheet", group, Vec2(0.5f, 0), Vec2(0, 110), Vec2(200, 200), "SHARE", 40, c::kLeaf);
  // The component sits on the canvas and points at the group, so hiding the group does not switch
  // off the component with it.
  canvas.AddComponent<SocialMenuGroup>().group = &group;
  return group;
}

void WireMenuButtons(GameObject& group, game::fb& social, game::BuyADS& coins, GameObject& board,
                     GameObject& freeCoins, GameObject& share) {
  // Buttons are looked up by name and used without a null test, so these names must match the ones
  // given in BuildMenuButtons. The log-in check and the avatar request run again each time the
  // board is opened.
  group.FindChild("btnleaderboard")->GetComponent<rr::ui::Button>()->AddListener([&social, &board] {
    board.SetActive(true);
    social.checkLogin();
    social.GetAvatarInpLAY();
  });
  group.FindChild("btnfreecoins")->GetComponent<rr::ui::Button>()->AddListener([&coins, &freeCoins] {
    // The menu's way to the adverts: one is loaded as the player heads for the free coins.
    if (game::UImanager* ui = game::UImanager::uimanager) ui->MainMenuAdShw();
    freeCoins.SetActive(true);
    coins.WhatFBlog();
    // The stored flag is read at each opening, and only a value of exactly 1 passes true.
    coins.Showtxt(rr::KeyValueStore::Current().GetInt("alowgetcoin") == 1);
    coins.showText();
  });
  group.FindChild("btnsharesheet")->GetComponent<rr::ui::Button>()->AddListener([&share] { share.SetActive(true); });
}

}  // namespace

// Expects the settings to hold the package id already, since the feed link is made from it here.
void BuildSocial() {
  // Wake the components once every field is wired, as a scene comes to life all at once.
  rr::Engine::BeginConstruction();
  GameObject& canvas = GameObject::Create("SocialCanvas");
  // Over the game's screens: these panels open from the menu, and the notices cover everything.
  canvas.AddComponent<rr::ui::Canvas>().setSortingOrder(10);

  auto& social = GameObject::Create("fb", &canvas).AddComponent<game::fb>();
  auto& coins = GameObject::Create("BuyADS", &canvas).AddComponent<game::BuyADS>();
  social.feedLink = rr::AndroidServices::StorePageUrl(rr::Settings::Current().packageId);

  // Back to front: the menu's buttons under the panels they open, the notices over everything.
  GameObject& group = BuildMenuButtons(canvas, social);
  BuildLeaderboard(canvas, social);
  BuildFreeCoins(canvas, coins, social);
  GameObject& share = BuildShareSheet(canvas, social);
  // Both dereferenced fields are set by BuildLeaderboard and BuildFreeCoins, so this call has to
  // come after them.
  WireMenuButtons(group, social, coins, *social.PanelActip, *coins.shopearm, share);

  // Notice writes a plain pointer, so the label passes through this local before it goes into the
  // component's field. That notice starts with empty text, while the two offline ones have fixed
  // wording and need no label back.
  rr::ui::Text* information = nullptr;
  coins.amin = &Notice("amin", canvas, -260, c::kLeaf, "", &information);
  coins.Information = information;
  coins.aminnotinternet = &Notice("aminnotinternet", canvas, -260, c::kBerry, "No internet connection", nullptr);
  social.amin = &Notice("amin_fb", canvas, -250, c::kBerry, "You are offline", nullptr);
  rr::Engine::EndConstruction();
}

}  // namespace content
