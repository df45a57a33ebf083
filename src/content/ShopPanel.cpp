/*
 * Builds the upgrades shop, the main menu's side buttons, the hoverboard offer and the purchase
 * sheet, and wires their buttons to UImanager, DailyRun and PurchaseVoice. BuildShops runs the
 * builders in order, since later ones use what earlier ones stored in UImanager or returned. After
 * that two components work every frame: ShopRows eases the rows open and shut from the "open" flag
 * on each row's animator, and ShopLayer keeps the shop's canvas above or below the social screens
 * according to the tab on show. Buying and opening are left to UImanager; the code here only lays
 * out and forwards taps.
 */
#include "content/ShopPanel.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/InterfaceKit.h"
#include "content/ShopCharacters.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollView.h"
#include "ui/PurchaseVoice.h"
#include "track/DailyRun.h"
#include "ui/UImanager.h"

namespace content {

namespace {

using rr::GameObject;
using rr::Vec2;
using rr::ui::Text;
using HAlign = rr::ui::Text::HAlign;
using namespace ui;
namespace c = ui::colour;

constexpr float kRowWidth = 1000;
constexpr float kRowHeight = 176;
// An open row is 114 units taller than a closed one, and that strip holds its details text.
constexpr float kRowOpenHeight = 290;
constexpr float kRowGap = 16;
// Negative because y grows upward and the offset is taken from the panel's top edge.
constexpr float kRowsTop = -430;  // below the header and the tabs

// The shop's rows stacked from the top of their list; the row whose animator says "open" grows to
// show its details and pushes the rows below it down, and the list grows with them, so that a
// window too short for all of them scrolls it. Rows ease on real time, so the shop answers the
// same whatever the game's time scale.
class ShopRows : public rr::Component {
 public:
  struct Row {
    rr::Ref<GameObject> row;
    rr::Ref<GameObject> details;
    // The height drawn now, which trails the target while the row opens or closes.
    float height = kRowHeight;
  };
  std::vector<Row> rows;
  rr::Ref<GameObject> list;

  // Each row moves toward the height its animator flag asks for, and the whole stack is laid out
  // again only in frames where some row moved. Several rows may be open at once as far as this
  // code goes, since each follows its own flag.
  void Update() override {
    const float dt = rr::Time::unscaledDeltaTime();
    bool moved = false;
    for (Row& r : rows) {
      GameObject* row = r.row.get();
      if (!row) continue;
      auto* anim = row->GetComponent<rr::Animator>();
      const bool open = anim && anim->GetBool("open");
      const float target = open ? kRowOpenHeight : kRowHeight;
      if (r.height != target) {
        // The full 114 units take an eighth of a second: 114 * 8 = 912 units a second, or about 15
        // in a frame of 1/60 s, so a row is open after 8 frames.
        const float step = (kRowOpenHeight - kRowHeight) * dt * 8;
        // The last step lands exactly on the target. Without that the height would swing around
        // it, the exact comparison above would never settle, and the details below would stay
        // hidden.
        r.height = std::abs(target - r.height) <= step ? target : r.height + (target > r.height ? step : -step);
        moved = true;
      }
      // Details appear only once the row is fully open and go in the first frame of closing, so
      // the text never spills over a row that is still too short for it.
      if (GameObject* d = r.details.get())
        if (d->activeSelf() != (open && r.height == target)) d->SetActive(open && r.height == target);
    }
    // placed_ forces one layout at the start, when all rows already have their closed height and
    // nothing moves.
    if (moved || !placed_) place();
  }

 private:
  // y walks down from the list's top, so it is negative and its opposite is the height used. The
  // seven rows built below, all closed, give 7 * (176 + 16) = 1344 units; with one open it is
  // 1458. The gap after the last row is counted too.
  void place() {
    placed_ = true;
    float y = 0;
    for (Row& r : rows) {
      if (GameObject* row = r.row.get()) {
        auto& rt = rr::ui::RectTransform::Of(*row);
        rt.setAnchoredPosition({0, y});
        rt.setSizeDelta({kRowWidth, r.height});
      }
      y -= r.height + kRowGap;
    }
    // The list is the scroll view's content, so its size must follow the rows for the lowest one
    // to stay within reach.
    if (GameObject* l = list.get()) rr::ui::RectTransform::Of(*l).setSizeDelta({kRowWidth, -y});
  }
  bool placed_ = false;
};

// The shop covers the menu and its social buttons, except on the free-coins tab: that tab is the
// social screens' own sheet, which must show over the shop. Closing that sheet goes back to the
// upgrades: the shop is never left open with neither tab.
class ShopLayer : public rr::Component {
 public:
  // The two orders leave a place between them for the social screens. Both stay under the settings
  // canvas, which uses 12.
  static constexpr int kOverSocial = 11, kUnderSocial = 9;
  rr::Ref<GameObject> upgrades, earn, shop;
  rr::Ref<game::UImanager> manager;
  // The state is polled rather than signalled, so it does not matter which button closed the
  // free-coins sheet. This component sits on the canvas and not on the shop panel, so hiding the
  // panel does not stop it.
  void Update() override {
    GameObject* tab = upgrades.get();
    GameObject* sheet = earn.get();
    // Shop open, upgrades hidden and sheet hidden means the sheet was just closed, so the upgrades
    // are opened again. A missing tab or sheet skips this.
    if (GameObject* s = shop.get(); s && s->activeSelf() && tab && !tab->activeSelf() && sheet && !sheet->activeSelf())
      if (game::UImanager* ui = manager.get()) ui->onpenshop();
    // The tab's own flag counts here, even while the shop around it is closed. The board offer
    // lives on the same canvas and takes the same order.
    const int order = tab && tab->activeSelf() ? kOverSocial : kUnderSocial;
    if (auto* canvas = GetComponent<rr::ui::Canvas>())
      if (canvas->sortingOrder() != order) canvas->setSortingOrder(order);
  }
};

// A row of the shop: a card that opens when tapped, an icon, a title and the line under it, and a
// buy button with the price on it. `price` is the row's "txtseo" for the upgrades.
struct RowParts {
  // Plain pointers, meant for wiring up the row right after Row returns; ShopRows keeps its own
  // Refs to the row and its details.
  GameObject* row;
  rr::ui::Button* open;
  rr::ui::Button* buy;
  Text* price;
  GameObject* details;
};

// Builds one closed row and adds it to `rows`, so the order of the calls is the order on screen.
// Positions are measured from the top edge, which keeps icon, title and button in place while the
// row grows downward; the icon's centre at -88 is half the closed height of 176.
RowParts Row(GameObject& list, ShopRows& rows, const std::string& name, const char* subject, const char* title,
             const char* line, const char* details, uint32_t rgb, const char* priceName, const char* price) {
  GameObject& row = Box(name, list, Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0), Vec2(kRowWidth, kRowHeight));
  Card(row, Rgb(c::kSea), 44);
  auto& anim = row.AddComponent<rr::Animator>();
  // ShopRows reads "open" from here, and whoever opens or closes the row has to change this flag;
  // setting the height directly would be undone by the next easing step.
  anim.SetBool("open", false);
  anim.SetBool("close", true);
  auto& open = row.AddComponent<rr::ui::Button>();

  GameObject& icon = Box(name + "_icon", row, Vec2(0, 1), Vec2(0.5f), Vec2(98, -88), Vec2(124));
  // The icon must not catch taps, or touching it would miss the row's own button behind it.
  Card(icon, Rgb(rgb), 36).setRaycastTarget(false);
  Picture(name + "_picture", icon, Vec2(0.5f), Vec2(0), 116, subject);
  Label(name + "_title", row, Vec2(0, 1), Vec2(190, -52), Vec2(520, 64), title, 46, c::kWhite, true, HAlign::Left);
  // A null or empty line makes no label. The upgrades pass "" and put their level bar there
  // instead; the other rows rely on the "_line" name to find the label again.
  if (line && *line) Label(name + "_line", row, Vec2(0, 1), Vec2(190, -118), Vec2(460, 50), line, 36, c::kSky, false, HAlign::Left);

  rr::ui::Button& buy = Press(name + "_buy", row, Vec2(1, 1), Vec2(-150, -88), Vec2(250, 120), "", 0, c::kLeaf);
  CoinIcon(name + "_coin", buy.gameObject(), Vec2(0, 0.5f), Vec2(44, 4), 52);
  // The price is the row's own child (the shop finds it by name there), laid over the button.
  Text& priceText = Label(priceName, row, Vec2(1, 1), Vec2(-195, -84), Vec2(160, 90), price, 46, c::kWhite, true, HAlign::Left);

  // Placed from the bottom edge, so it lies in the strip that opening adds.
  GameObject& more = Label(name + "_details", row, Vec2(0.5f, 0), Vec2(0, 62), Vec2(kRowWidth - 80, 90), details, 38,
                           c::kWhite, false)
                         .gameObject();
  more.GetComponent<Text>()->setWrap(true);
  more.SetActive(false);
  rows.rows.push_back({&row, &more});
  return {&row, &open, &buy, &priceText, &more};
}

// One row for one upgrade, told apart by member pointers: `field` says which UImanager member
// receives the row, `open` and `buy` which methods the two buttons call.
void UpgradeRow(GameObject& list, ShopRows& rows, game::UImanager& ui, rr::Ref<GameObject> game::UImanager::*field,
                const char* name, const char* subject, const char* title, const char* details, uint32_t rgb, void (game::UImanager::*open)(),
                void (game::UImanager::*buy)()) {
  RowParts r = Row(list, rows, name, subject, title, "", details, rgb, "txtseo", "500");
  // The level bar: six levels above the first.
  rr::ui::Slider& bar = Bar("Slider", *r.row, Vec2(0, 1), Vec2(420, -124), Vec2(460, 34), 0, game::UImanager::kTopLevel, rgb);
  bar.setWholeNumbers(true);
  ui.*field = r.row;
  // The member pointers are captured by value because the parameters are gone when the tap comes;
  // `ui` is captured by reference and must outlive the row.
  r.open->AddListener([&ui, open] { (ui.*open)(); });
  r.buy->AddListener([&ui, buy] { (ui.*buy)(); });
}

// The two tabs sit at -250 and 250, so with a width of 480 there are 20 units between them.
GameObject& Tab(GameObject& parent, const char* name, const char* caption, float x) {
  return Press(name, parent, Vec2(0.5f, 1), Vec2(x, -320), Vec2(480, 120), caption, 52, c::kSea).gameObject();
}

// Fills in the UImanager members for the shop, its balances, its tabs and its rows as it goes.
// BuildShops reads some of them back for ShopLayer, so this has to run before that.
void BuildShopPanel(GameObject& canvas, game::UImanager& ui) {
  GameObject& shop = Panel("shoppanel", canvas, Rgb(c::kNight, 0.97f));
  ui.shoppanel = &shop;

  Label("shop_title", shop, Vec2(0.5f, 1), Vec2(0, -110), Vec2(600, 120), "SHOP", 100, c::kSun);
  rr::ui::Button& close = Press("btncloseshop", shop, Vec2(1, 1), Vec2(-100, -110), Vec2(130, 130), "X", 70, c::kBerry);
  close.AddListener([&ui] { ui.CloseShop(); });
  GameObject& coins = Box("shop_coins", shop, Vec2(0, 1), Vec2(0, 0.5f), Vec2(30, -110), Vec2(330, 96));
  Card(coins, Rgb(c::kInk, 0.6f), 48).setRaycastTarget(false);
  CoinIcon("shop_coins_icon", coins, Vec2(0, 0.5f), Vec2(50, 0), 64);
  ui.txtcoininshop = &Label("txtcoininshop", coins, Vec2(1, 0.5f), Vec2(-20, 0), Vec2(230, 80), "0", 48, c::kSun, true,
                            HAlign::Right);
  GameObject& keys = Box("shop_keys", shop, Vec2(0, 1), Vec2(0, 0.5f), Vec2(30, -214), Vec2(330, 84));
  Card(keys, Rgb(c::kInk, 0.6f), 42).setRaycastTarget(false);
  KeyIcon("shop_keys_icon", keys, Vec2(0, 0.5f), Vec2(24, 0), 58);
  ui.txtkeyinshop = &Label("txtkeyinshop", keys, Vec2(1, 0.5f), Vec2(-20, 0), Vec2(230, 70), "0", 46, c::kSky, true,
                           HAlign::Right);

  Tab(shop, "btnshopupgrades", "UPGRADES", -250).GetComponent<rr::ui::Button>()->AddListener([&ui] { ui.onpenshop(); });
  Tab(shop, "btnshopfreecoins", "FREE COINS", 250).GetComponent<rr::ui::Button>()->AddListener([&ui] {
    ui.onpenshopEarm();
  });

  GameObject& main = Fill("panel_main_shop", shop);
  ui.panel_main_shop = &main;
  auto& rows = main.AddComponent<ShopRows>();
  // The rows scroll in the room below the header: in a short or landscape window every row can
  // still be reached, by a drag or the wheel.
  GameObject& view = Fill("shop_rows_view", main);
  rr::ui::RectTransform::Of(view).Stretch(Vec2(0), Vec2(0, kRowsTop));
  auto& scroll = view.AddComponent<rr::ui::ScrollView>();
  scroll.setHorizontal(false);
  // The height starts at 0; ShopRows sets the real one in its first Update.
  GameObject& list = Box("shop_rows", view, Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0), Vec2(kRowWidth, 0));
  scroll.setContent(&rr::ui::RectTransform::Of(list));
  rows.list = &list;
  UpgradeRow(list, rows, ui, &game::UImanager::imgjetpack, "imgjetpack", "jetpack", "JETPACK",
             "Each level keeps the jetpack in the air 3 seconds longer.", c::kSky, &game::UImanager::ClicItemJetpack,
             &game::UImanager::BuyitemJetpack);
  UpgradeRow(list, rows, ui, &game::UImanager::imgSuperSneakers, "imgSuperSneakers", "sneakers", "SUPER SNEAKERS",
             "Each level adds 3 seconds of high jumps.", c::kLeaf, &game::UImanager::ClicItemSuperSneakers,
             &game::UImanager::BuyitemSuperSneakers);
  UpgradeRow(list, rows, ui, &game::UImanager::imgSuperMagnet, "imgSuperMagnet", "magnet", "COIN MAGNET",
             "Each level pulls coins in for 3 seconds more.", c::kBerry, &game::UImanager::ClicItemSuperMagnet,
             &game::UImanager::BuyitemSuperMagnet);
  UpgradeRow(list, rows, ui, &game::UImanager::imgX2Coin, "imgX2Coin", "doublecoins", "DOUBLE COINS",
             "Each level doubles your coins for 3 seconds more.", c::kSun, &game::UImanager::ClicItemX2,
             &game::UImanager::BuyitemX2);

  RowParts board = Row(list, rows, "imgHoverboard", "hoverboard", "HOVERBOARD", "You have 0",
                       "Double-tap during a run to ride one for 30 seconds. It saves you from one crash.", 0xF72585,
                       "txthoverboardprice", "300");
  ui.imgHoverboard = board.row;
  // The look-up is used without a null check, so this row must keep a non-empty line: Row makes no
  // "_line" label otherwise. The head start row below depends on the same rule.
  ui.counHoverboard = board.row->FindChild("imgHoverboard_line")->GetComponent<Text>();
  board.open->AddListener([&ui] { ui.OpenBigMenuHoverboard(); });
  board.buy->AddListener([&ui] { ui.ClicBuyHoverboardInShop(); });

  RowParts box = Row(list, rows, "MysteryBox", "mysterybox", "MYSTERY BOX", "Coins, boards or a key", "Open it now and see what is inside.",
                     0x9B5DE5, "txtboxprice", "500");
  ui.MysteryBox = box.row;
  box.open->AddListener([&ui] { ui.OpenBigMenuMysteryBox(); });
  box.buy->AddListener([&ui] { ui.ClicBuyMysteryBox(); });

  RowParts head = Row(list, rows, "imgheadstart", "headstart", "HEAD START", "You have 0",
                      "Start a run on a jetpack: press the button in the first seconds of a run.", 0xF77F00,
                      "txtheadstartprice", "2000");
  ui.imgheadstart = head.row;
  ui.showyouhaveHeadstar = head.row->FindChild("imgheadstart_line")->GetComponent<Text>();
  head.open->AddListener([&ui] { ui.OpenBigMenuHeadstart(); });
  head.buy->AddListener([&ui] { ui.ClicBuyHesdstart(); });

  // The free-coins tab is the social screens' sheet; the shop adds its log-in reward line to it.
  GameObject* earn = nullptr;
  // The search does not stop at the first match, so the last object of that name is used. If there
  // is none, a plain panel inside the shop takes its place and panel_Earm_Coin is still set.
  for (GameObject* o : GameObject::All())
    if (o->name() == "panelEarmCoin") earn = o;
  GameObject& earnHolder = earn ? *earn : Fill("panelEarmCoin_shop", shop);
  ui.panel_Earm_Coin = &earnHolder;
  ui.showtextog_facebook = &Label("showtextog_facebook", earnHolder, Vec2(0.5f, 0), Vec2(0, 270), Vec2(860, 60),
                                  "Login to get coins", 40, c::kSun, false);
  // Both are hidden only now that everything is in them. The upgrades panel keeps its own active
  // flag, so it is the tab ShopLayer finds at first.
  earnHolder.SetActive(false);
  shop.SetActive(false);
}

// The menu's side column: the shop, the character and board shop, the settings; and the "+" that
// offers a hoverboard next to the board count.
void BuildMenuButtons(game::UImanager& ui, GameObject& heroesView) {
  // All these buttons are children of the main menu panel, so UImanager's panelmain must be set
  // beforehand; without it none are made.
  GameObject* menu = ui.panelmain.get();
  if (!menu) return;
  rr::ui::Button& shop = Press("btnopenshopinthemain", *menu, Vec2(0, 0.5f), Vec2(135, 300), Vec2(200, 200), "SHOP", 50,
                               c::kSun);
  shop.AddListener([&ui] { ui.onpenshop(); });
  rr::ui::Button& heroes = Press("btnMe", *menu, Vec2(0, 0.5f), Vec2(135, 60), Vec2(200, 200), "HEROES", 42, 0x9B5DE5);
  // A Ref is captured instead of the reference, and OpenCharacterShop accepts null, so a tap after
  // the view is gone does nothing.
  rr::Ref<GameObject> view(&heroesView);
  heroes.AddListener([view] { OpenCharacterShop(view.get()); });
  rr::ui::Button& settings = Press("btnsetinginthemain", *menu, Vec2(0, 0.5f), Vec2(135, -180), Vec2(200, 200), "", 0,
                                   c::kSea);
  Label("btnsetinginthemain_gear", settings.gameObject(), Vec2(0.5f), Vec2(0, 30), Vec2(180, 100), "\xE2\x9A\x99", 86);
  Label("btnsetinginthemain_text", settings.gameObject(), Vec2(0.5f, 0), Vec2(0, 44), Vec2(190, 50), "SETTINGS", 34);
  settings.AddListener([&ui] { ui.cliconthesetting(); });

  // Today's run: the same track for every player today, and the day's best under the caption.
  rr::ui::Button& daily = Press("btndaily", *menu, Vec2(0, 0.5f), Vec2(135, -420), Vec2(200, 200), "", 0, c::kLeaf);
  Label("btndaily_text", daily.gameObject(), Vec2(0.5f, 1), Vec2(0, -62), Vec2(190, 100), "DAILY\nRUN", 40)
      .setWrap(true);
  // Read once, while the menu is being built, so the caption keeps that figure until the menu is
  // built again. A best of 1250 shows "BEST 1250"; 0 shows "TODAY".
  const int best = game::DailyRun::BestToday();
  Label("btndaily_best", daily.gameObject(), Vec2(0.5f, 0), Vec2(0, 40), Vec2(190, 50),
        best > 0 ? "BEST " + std::to_string(best) : std::string("TODAY"), 26, c::kSun);
  daily.AddListener([&ui] {
    // The daily run is begun before gotohome is called, so that it is already in force when
    // UImanager takes over.
    game::DailyRun::Begin();
    ui.gotohome();
  });

  // The "+" belongs beside the board count, so it is made only when the menu has that line.
  if (GameObject* line = menu->FindChild("boardsline")) {
    rr::ui::Button& plus = Press("btnbuyvan", *menu, Vec2(0.5f, 0), Vec2(385, 470), Vec2(100, 96), "+", 70, c::kLeaf);
    (void)line;
    plus.AddListener([&ui] { ui.openbuyvan(); });
  }
}

// The offer is a sibling of the shop panel, not its child, so it can show over the main menu while
// the shop is closed.
void BuildBoardOffer(GameObject& canvas, game::UImanager& ui) {
  GameObject& offer = Panel("showbuyvaninthemain", canvas, Rgb(c::kInk, 0.55f));
  ui.showbuyvaninthemain = &offer;
  GameObject& card = Box("buyvan_card", offer, Vec2(0.5f), Vec2(0.5f), Vec2(0, 60), Vec2(860, 720));
  Card(card, Rgb(c::kNight), 60);
  Label("buyvan_title", card, Vec2(0.5f, 1), Vec2(0, -100), Vec2(800, 110), "HOVERBOARD", 90, c::kSun);
  BoardIcon("buyvan_icon", card, Vec2(0.5f, 1), Vec2(0, -270), 300);
  Label("buyvan_text", card, Vec2(0.5f, 1), Vec2(0, -400), Vec2(800, 70), "One more board for your runs", 44, c::kWhite,
        false);
  rr::ui::Button& buy = Press("btnbuyvanok", card, Vec2(0.5f, 0), Vec2(-190, 130), Vec2(340, 150), "", 0, c::kLeaf);
  CoinIcon("btnbuyvanok_coin", buy.gameObject(), Vec2(0, 0.5f), Vec2(70, 4), 70);
  // This is caption text only; the purchase itself happens in clicthebtnbuyvan, and the shop's
  // hoverboard row carries its own "300".
  Label("btnbuyvanok_price", buy.gameObject(), Vec2(0, 0.5f), Vec2(120, 4), Vec2(200, 100), "300", 64, c::kWhite, true,
        HAlign::Left);
  buy.AddListener([&ui] { ui.clicthebtnbuyvan(); });
  rr::ui::Button& no = Press("btnbuyvanclose", card, Vec2(0.5f, 0), Vec2(190, 130), Vec2(340, 150), "CLOSE", 60, c::kSea);
  no.AddListener([&ui] { ui.closebuyvan(); });
  offer.SetActive(false);
}

// The sheet that asks before a dear purchase and says what a purchase the balance cannot pay is
// missing; over every screen that sells, under the adverts.
void BuildPurchaseSheet() {
  constexpr int kPurchaseLayer = 30;
  GameObject& canvas = GameObject::Create("PurchaseCanvas");
  canvas.AddComponent<rr::ui::Canvas>().setSortingOrder(kPurchaseLayer);
  // The voice sits on the canvas, which stays active, while the sheet under it is shown and
  // hidden.
  auto& voice = canvas.AddComponent<game::PurchaseVoice>();
  GameObject& sheet = Panel("purchase_sheet", canvas, Rgb(c::kInk, 0.7f));
  GameObject& card = Box("purchase_card", sheet, Vec2(0.5f), Vec2(0.5f), Vec2(0, 40), Vec2(900, 560));
  Card(card, Rgb(c::kNight), 60);
  voice.sheet = &sheet;
  voice.title = &Label("purchase_title", card, Vec2(0.5f, 1), Vec2(0, -100), Vec2(840, 110), "", 70, c::kSun);
  voice.line = &Label("purchase_line", card, Vec2(0.5f, 1), Vec2(0, -220), Vec2(840, 80), "", 46, c::kWhite, false);
  rr::Ref<game::PurchaseVoice> self(&voice);

  // This group and purchase_short fill the same card with buttons in the same places, so only one
  // may be shown at a time. PurchaseVoice gets both through confirmButtons and shortButtons.
  GameObject& confirm = Fill("purchase_confirm", card);
  Press("btnpurchaseyes", confirm, Vec2(0.5f, 0), Vec2(-200, 130), Vec2(340, 150), "YES", 64, c::kLeaf)
      .AddListener([self] {
        if (auto* v = self.get()) v->Yes();
      });
  Press("btnpurchaseno", confirm, Vec2(0.5f, 0), Vec2(200, 130), Vec2(340, 150), "NO", 64, c::kSea).AddListener([self] {
    if (auto* v = self.get()) v->No();
  });
  voice.confirmButtons = &confirm;

  GameObject& missing = Fill("purchase_short", card);
  Press("btnpurchasefreecoins", missing, Vec2(0.5f, 0), Vec2(-200, 130), Vec2(380, 150), "FREE COINS", 52, c::kLeaf)
      .AddListener([self] {
        if (auto* v = self.get()) v->FreeCoins();
      });
  Press("btnpurchaseclose", missing, Vec2(0.5f, 0), Vec2(200, 130), Vec2(340, 150), "CLOSE", 60, c::kSea)
      .AddListener([self] {
        // Closing the notice takes the same path as declining a purchase.
        if (auto* v = self.get()) v->No();
      });
  voice.shortButtons = &missing;
  sheet.SetActive(false);
}

}  // namespace

// Needs both the UImanager and the main Canvas in the scene, and builds nothing if either is
// missing. The character shop goes on the main Canvas, the rest of the shop on its own.
void BuildShops() {
  GameObject* holder = GameObject::Find("UImanager");
  GameObject* canvas = GameObject::Find("Canvas");
  game::UImanager* ui = holder ? holder->GetComponent<game::UImanager>() : nullptr;
  if (!ui || !canvas) return;
  GameObject& shopCanvas = GameObject::Create("ShopCanvas");
  shopCanvas.AddComponent<rr::ui::Canvas>().setSortingOrder(ShopLayer::kOverSocial);
  BuildShopPanel(shopCanvas, *ui);
  auto& layer = shopCanvas.AddComponent<ShopLayer>();
  // These are copied from UImanager, so they are valid only after BuildShopPanel has set them.
  layer.upgrades = ui->panel_main_shop;
  layer.earn = ui->panel_Earm_Coin;
  layer.shop = ui->shoppanel;
  layer.manager = ui;
  BuildBoardOffer(shopCanvas, *ui);
  // The returned view is what the HEROES button opens, so the character shop comes before the menu
  // buttons.
  GameObject& heroes = BuildCharacterShop(*canvas, *ui);
  BuildMenuButtons(*ui, heroes);
  BuildPurchaseSheet();
}

}  // namespace content
