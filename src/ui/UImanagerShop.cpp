// The run manager's shop side: the shop panel with its upgrades and consumables, the main menu's
// quick board purchase, and the settings panel with the sound switch.
#include <charconv>
#include <string_view>

#include "audio/Soundmanager.h"
#include "data/managerdata.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/WriteGroup.h"
#include "runner/Powerup.h"
#include "social/BuyADS.h"
#include "ui/PurchaseVoice.h"
#include "ui/UImanager.h"
#include "ui/inthepanelpause.h"

namespace game {

namespace {

void showStatusLine(const rr::Ref<rr::ui::Text>& line, bool visible) {
  if (rr::ui::Text* t = line.get()) t->gameObject().SetActive(visible);
}

// Handles the shop, the main menu's board offer and the settings: a purchase checks the coins in
// managerdata, saves the change and then writes the new numbers into the texts. The four upgrades
// share one path, in which a constant Upgrade names the level's getter, its setter and its row,
// and loaditem() and buyLevel() work from that. Shop rows open through setanimation(), which
// remembers the open one in layoutamin. Closing the settings also involves inthepanelpause when
// the panel was opened from there.
void show(const rr::Ref<rr::GameObject>& o, bool visible) {
  if (rr::GameObject* g = o.get()) g->SetActive(visible);
}

void setText(const rr::Ref<rr::ui::Text>& text, std::string_view value) {
  if (rr::ui::Text* t = text.get()) t->setText(value);
}

// A caption followed by a number, through a small buffer: the shop's texts change on every
// purchase and nothing in the menus should allocate for it.
void setCounted(const rr::Ref<rr::ui::Text>& text, std::string_view caption, int value) {
  rr::ui::Text* t = text.get();
  if (!t) return;
  char buf[48];
  // Twelve bytes are kept back for the number, enough for the 11 characters of -2147483648, so a
  // caption longer than 36 characters is cut rather than leaving no room for the digits.
  const size_t n = caption.copy(buf, sizeof buf - 12);
  auto [end, ec] = std::to_chars(buf + n, buf + sizeof buf, value);
  t->setText(std::string_view(buf, static_cast<size_t>(end - buf)));
}

void setNumber(const rr::Ref<rr::ui::Text>& text, int value) { setCounted(text, {}, value); }

managerdata* data() { return managerdata::manager; }

rr::Animator* animatorOf(rr::GameObject* row) { return row ? row->GetComponent<rr::Animator>() : nullptr; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Opening and closing the shop

void UImanager::onpenshop() {
  loaditem();
  show(shoppanel, true);
  show(panel_main_shop, true);
  show(panel_Earm_Coin, false);
  if (!data()) return;
  showShopBalances();
  setCounted(counHoverboard, "You have ", data()->getvan());
  setCounted(showyouhaveHeadstar, "You have ", data()->GetFly());
}

void UImanager::showShopBalances() {
  if (!data()) return;
  setNumber(txtkeyinshop, data()->getkey());
  setNumber(txtcoininshop, data()->Getcoin());
}

void UImanager::onpenshopEarm() {
  const bool rewarded = rr::KeyValueStore::Current().GetInt("alowgetcoin") == 1;
  setText(showtextog_facebook, rewarded ? "You got" : "Login to get coins");
  // One line says where the log-in reward stands: the shop's own here, the tab's status line when
  // the menu opens the tab.
  showStatusLine(showtextog_facebook, true);
  if (BuyADS* coins = BuyADS::Instance) showStatusLine(coins->GetEarm, false);
  onpenshop();
  show(panel_Earm_Coin, true);
  show(panel_main_shop, false);
}

void UImanager::CloseShop() { show(shoppanel, false); }

void UImanager::loaditem() {
  if (!data()) return;
  for (const PowerupKind& kind : Powerups()) {
    if (!kind.shopRow) continue;
    const int n = data()->GetUpgradeLevel(kind.id);
    loadatherimg((this->*kind.shopRow).get(), n, data()->Getprice(n));
  }
}

void UImanager::loadatherimg(rr::GameObject* img, int valuelv, int valueprice) {
  if (img) {
    // jetpackslider and gettx are reused for whichever row is being filled, so after loaditem()
    // they point into the last one, double coins.
    rr::GameObject* bar = img->FindChild("Slider");
    rr::GameObject* price = img->FindChild("txtseo");
    jetpackslider = bar ? bar->GetComponent<rr::ui::Slider>() : nullptr;
    gettx = price ? price->GetComponent<rr::ui::Text>() : nullptr;
    if (rr::ui::Slider* s = jetpackslider.get()) s->setValue(static_cast<float>(valuelv));
    // The top level has no price: the row says so rather than offering it for nothing.
    if (valueprice <= 0 && valuelv >= kTopLevel)
      setText(gettx, "MAX");
    else
      setNumber(gettx, valueprice);
  }
  // The balances are refreshed even when the row is missing, and buyLevel() relies on this to show
  // the coins left after a purchase.
  if (!data()) return;
  setNumber(txtkeyinshop, data()->getkey());
  setNumber(txtcoininshop, data()->Getcoin());
}

// ---------------------------------------------------------------------------------------------
// Upgrades: the next level for its price; the coins and the level land together

namespace {

rr::ui::Text* textOf(const rr::Ref<rr::ui::Text>& t) { return t.get(); }
rr::GameObject* objectOf(const rr::Ref<rr::ui::Text>& t) { return t.get() ? &t->gameObject() : nullptr; }

// The balance pays `price`, or the player is told how much is missing.
bool pays(managerdata& d, int price) {
  if (d.Getcoin() >= price) return true;
  PurchaseVoice::Short(price, d.Getcoin());
  return false;
}

void payLevel(UImanager& ui, Powerup id) {
  managerdata* d = data();
  if (!d) return;
  const int n = d->GetUpgradeLevel(id);
  const int price = d->Getprice(n);
  if (price <= 0 || n >= UImanager::kTopLevel || !pays(*d, price)) return;
  const int before = d->Getcoin();
  {
    rr::WriteGroup group(rr::WriteGroup::Unsaved::Refused);  // not saved: not bought
    d->savecoin(-price);
    d->SaveUpgradeLevel(id, 1);
  }
  if (d->Getcoin() == before) return;  // the save failed: nothing was bought
  rr::GameObject* row = (ui.*PowerupOf(id).shopRow).get();
  ui.loadatherimg(row, n + 1, d->Getprice(n + 1));
  ui.showBalances();
  PurchaseVoice::Paid(before, {textOf(ui.txtcoininshop)}, row ? row->FindChild("Slider") : nullptr);
}

void buyLevel(UImanager& ui, Powerup id) {
  managerdata* d = data();
  if (!d) return;
  const int n = d->GetUpgradeLevel(id);
  const int price = d->Getprice(n);
  // Beyond the price list a level would cost nothing: the top level is the last one sold.
  if (price <= 0 || n >= UImanager::kTopLevel || !pays(*d, price)) return;
  rr::Ref<UImanager> self(&ui);
  PurchaseVoice::Ask(price, PowerupOf(id).shopTitle, [self, id] {
    if (UImanager* m = self.get()) payLevel(*m, id);
  });
}

}  // namespace

void UImanager::BuyitemJetpack() { buyLevel(*this, Powerup::LongJetpack); }
void UImanager::BuyitemSuperSneakers() { buyLevel(*this, Powerup::Sneakers); }
void UImanager::BuyitemSuperMagnet() { buyLevel(*this, Powerup::Magnet); }
void UImanager::BuyitemX2() { buyLevel(*this, Powerup::DoubleCoins); }

// ---------------------------------------------------------------------------------------------
// Rows: one open at a time

void UImanager::ClicItemJetpack() { setanimation(imgjetpack.get()); }
void UImanager::ClicItemSuperSneakers() { setanimation(imgSuperSneakers.get()); }
void UImanager::ClicItemSuperMagnet() { setanimation(imgSuperMagnet.get()); }
void UImanager::ClicItemX2() { setanimation(imgX2Coin.get()); }
void UImanager::OpenBigMenuHoverboard() { setanimation(imgHoverboard.get()); }
void UImanager::OpenBigMenuMysteryBox() { setanimation(MysteryBox.get()); }
void UImanager::OpenBigMenuHeadstart() { setanimation(imgheadstart.get()); }

void UImanager::setanimation(rr::GameObject* animation) {
  rr::Animator* was = layoutamin.get();
  if (was) {
    was->SetBool("close", true);
    was->SetBool("open", false);
  }
  // A tap on the open row closes it.
  layoutamin = animatorOf(animation) == was ? nullptr : animatorOf(animation);
  if (rr::Animator* next = layoutamin.get()) {
    next->SetBool("open", true);
    next->SetBool("close", false);
  }
}

// ---------------------------------------------------------------------------------------------
// Consumables

void UImanager::ClicBuyHoverboardInShop() {
  managerdata* d = data();
  if (!d || !pays(*d, kHoverboardPrice)) return;
  const int before = d->Getcoin();
  {
    rr::WriteGroup group(rr::WriteGroup::Unsaved::Refused);  // not saved: not bought
    d->savecoin(-kHoverboardPrice);
    d->savevan(1);
  }
  if (d->Getcoin() == before) return;  // the save failed: nothing was bought
  showBalances();
  setCounted(counHoverboard, "You have : ", d->getvan());
  PurchaseVoice::Paid(before, {textOf(txtcoininshop)}, objectOf(counHoverboard));
}

void UImanager::ClicBuyHesdstart() {
  managerdata* d = data();
  if (!d || !pays(*d, kHeadStartPrice)) return;
  const int before = d->Getcoin();
  {
    rr::WriteGroup group(rr::WriteGroup::Unsaved::Refused);  // not saved: not bought
    d->savecoin(-kHeadStartPrice);
    d->SaveFly(1);
  }
  if (d->Getcoin() == before) return;  // the save failed: nothing was bought
  showBalances();
  setCounted(showyouhaveHeadstar, "You have : ", d->GetFly());
  PurchaseVoice::Paid(before, {textOf(txtcoininshop)}, objectOf(showyouhaveHeadstar));
}

// The box is paid here and opened at once; its prize is drawn when the player taps it open.
void UImanager::ClicBuyMysteryBox() {
  managerdata* d = data();
  // One box at a time: the one bought is on screen until it is collected.
  if (rr::GameObject* box = panelbox.get(); box && box->activeInHierarchy()) return;
  if (!d || !pays(*d, kMysteryBoxPrice)) return;
  const int before = d->Getcoin();
  const int owed = d->GetBoxesOwed();
  {
    // Paid and owed together: a game that ends before the box is opened opens it at the next start.
    rr::WriteGroup group(rr::WriteGroup::Unsaved::Refused);
    d->savecoin(-kMysteryBoxPrice);
    d->SaveBoxesOwed(1);
  }
  if (d->GetBoxesOwed() == owed) return;  // the save failed: nothing was bought
  buyitemboxintheshop = true;
  openbox();
  showBalances();
  PurchaseVoice::Paid(before, {textOf(txtcoininshop)}, nullptr);
}

// ---------------------------------------------------------------------------------------------
// The main menu's board offer

void UImanager::openbuyvan() { show(showbuyvaninthemain, true); }
void UImanager::closebuyvan() { show(showbuyvaninthemain, false); }

void UImanager::clicthebtnbuyvan() {
  managerdata* d = data();
  if (!d || !pays(*d, kHoverboardPrice)) return;
  const int before = d->Getcoin();
  {
    rr::WriteGroup group(rr::WriteGroup::Unsaved::Refused);  // not saved: not bought
    d->savecoin(-kHoverboardPrice);
    d->savevan(1);
  }
  if (d->Getcoin() == before) return;  // the save failed: nothing was bought
  showBalances();
  PurchaseVoice::Paid(before, {textOf(showcoin)}, objectOf(showvan));
}

// ---------------------------------------------------------------------------------------------
// Settings

void UImanager::LoadDataSound() {
  if (!data()) return;
  // 0 is off and 1 is on; with another value the label and the icon stay as they are.
  const int setting = data()->getsetting();
  if (setting == 0) {
    show(notshowsound, true);
    setText(showsown, "Sound OFF");
  } else if (setting == 1) {
    show(notshowsound, false);
    setText(showsown, "Sound On");
  }
}

void UImanager::cliconthesetting() {
  LoadDataSound();
  show(showsetting, true);
}

void UImanager::changesound() {
  managerdata* d = data();
  if (!d) return;
  // Both tests below use this one reading. Reading the setting again for the second would find the
  // 1 just saved and turn it straight back to 0.
  const int setting = d->getsetting();
  if (setting == 0) d->savesetting(1);
  if (setting == 1) d->savesetting(0);
  LoadDataSound();
  if (Soundmanager* sound = Soundmanager::soundmanager) sound->PlayBackgroudSound();
}

void UImanager::closeonthesetting() {
  show(showsetting, false);
  // OnenMenuSetting() sets ispause when it opens the settings; in that case the main panel it
  // showed has to be hidden again as well.
  if (inthepanelpause::ispause)
    if (inthepanelpause* panel = inthepanelpause::pauses) panel->closemenuseting();
}

void UImanager::ExitGame() { rr::Engine::Quit(); }

}  // namespace game
