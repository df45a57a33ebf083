#include "ui/Canvatbuyshop.h"

#include <charconv>
#include <cmath>

#include "data/managerdata.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/store/WriteGroup.h"
#include "track/rotaychilditem.h"
#include "ui/PurchaseVoice.h"
#include "ui/UImanager.h"

namespace game {

// Static, so rotaychilditem reads it without a shop object; it also outlives the shop, hence the
// reset in Start.
bool Canvatbuyshop::openshopcharacter = true;

namespace {

// The price is kept as text because it is shown as it stands, then compared and parsed when
// buying.
struct Offer {
  std::string_view name;
  std::string_view price;
  bool character;
};

// A new row also needs its line in owns and in grant, or it would be paid for and still count as
// not owned.
constexpr Offer kCatalogue[] = {
    {"nvchinh", "95000", true},  {"nvgirl", "75000", true},   {"nvgau", "66000", true},
    {"vanchinh", "55000", false}, {"vantron", "47000", false}, {"vancamap", "99000", false},
};

// The character a fresh install starts with: always the player's.
constexpr std::string_view kStarters[] = {"princess2"};

// The result points into the static table and stays valid. A starter such as "princess2" has no
// row and gives null.
const Offer* offerOf(std::string_view name) {
  for (const Offer& o : kCatalogue)
    if (o.name == name) return &o;
  return nullptr;
}

managerdata* data() { return managerdata::manager; }

void setNumber(const rr::Ref<rr::ui::Text>& text, int value) {
  rr::ui::Text* t = text.get();
  if (!t) return;
  char buf[16];
  // A 32-bit int needs at most 11 characters with its sign, so 16 always suffice and ec needs no
  // check.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  t->setText(std::string_view(buf, static_cast<size_t>(end - buf)));
}

// A whole, positive number of coins, or 0 for any other text.
int priceFrom(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit, so the end is checked too: "950x"
  // parses as 950 but gives 0. Empty or overflowing text sets ec.
  if (ec != std::errc() || end != text.data() + text.size() || value <= 0) return 0;
  return value;
}

}  // namespace

std::string_view Canvatbuyshop::PriceOf(std::string_view name) {
  const Offer* o = offerOf(name);
  return o ? o->price : std::string_view();
}

bool Canvatbuyshop::IsStarter(std::string_view name) {
  for (std::string_view s : kStarters)
    if (s == name) return true;
  return false;
}

void Canvatbuyshop::Start() {
  openshopcharacter = true;
  img.clear();
  item.clear();
  imgcharacter.clear();
  itemcharacter.clear();
  auto collectEntries = [](const rr::Ref<rr::GameObject>& parent, std::vector<rr::Ref<rr::ui::Image>>& out) {
    if (rr::GameObject* p = parent.get())
      for (rr::Transform* child : p->transform().children())
        if (child->gameObject().name() != "m") out.emplace_back(child->gameObject().GetComponent<rr::ui::Image>());
  };
  auto collectPreviews = [](const rr::Ref<rr::GameObject>& parent, std::vector<rr::Ref<rr::GameObject>>& out) {
    if (rr::GameObject* p = parent.get())
      for (rr::Transform* child : p->transform().children()) out.emplace_back(&child->gameObject());
  };
  collectEntries(tranformlist, img);
  collectPreviews(playeritem, item);
  collectEntries(tranformlistcharacter, imgcharacter);
  collectPreviews(playeritemCharacter, itemcharacter);
  showcointext();
  markTab(true);
}

// ---------------------------------------------------------------------------------------------
// The entry at the mark

void Canvatbuyshop::CheckiteminTheList() {
  const auto& entries = openshopcharacter ? imgcharacter : img;
  for (const auto& ref : entries) {
    rr::ui::Image* image = ref.get();
    if (!image) continue;
    rr::GameObject& e = image->gameObject();
    // Neighbours stand one slot apart, so two cannot both be within 0.2 of the mark. Halfway
    // between them, at 0.5 each, neither is, and bettent keeps the last centred entry.
    const bool centred = distanceToMark(e) < kCentred;
    // Done for uncentred entries as well, so the one that left the mark shrinks back and stops
    // turning.
    centre(e, centred);
    if (!centred) continue;
    bettent = &e;
    if (openshopcharacter) {
      ShowCharacter(e.name());
      showCostCharacter(e.name());
    } else {
      Showiteminplayer(e.name());
      GetCost(e.name());
    }
  }
}

// Distance between the centres of the mark and the entry as last laid out, in slots of the list.
float Canvatbuyshop::distanceToMark(const rr::GameObject& entry) const {
  rr::GameObject* mark = Objectcheck.get();
  auto* a = mark ? mark->GetComponent<rr::ui::RectTransform>() : nullptr;
  auto* b = entry.GetComponent<rr::ui::RectTransform>();
  // Infinity fails the kCentred test, so nothing is centred before layout or without a mark; the
  // width check also keeps zero out of the division.
  if (!a || !b || !a->laidOut() || !b->laidOut() || slotWidth <= 0) return INFINITY;
  const rr::Vec2 d = a->canvasRect().center() - b->canvasRect().center();
  // With slotWidth 300, an entry 45 units off is 0.15 slots away and is centred; at 90 units it is
  // 0.3 and is not.
  return std::sqrt(d.x * d.x + d.y * d.y) / slotWidth;
}

void Canvatbuyshop::centre(rr::GameObject& entry, bool centred) {
  if (auto* turn = entry.GetComponent<rotaychilditem>()) turn->istrue = centred;
  rr::ui::RectTransform::Of(entry).setScale(rr::Vec2(centred ? 1.5f : 1.f));
}

// ---------------------------------------------------------------------------------------------
// Cost texts and previews

void Canvatbuyshop::showCostCharacter(const std::string& namecharacter) { showCost(namecharacter, true); }

void Canvatbuyshop::GetCost(const std::string& nameitem) { showCost(nameitem, false); }

void Canvatbuyshop::showCost(const std::string& name, bool character) {
  const Offer* o = offerOf(name);
  // The name must belong to the list asked for: a board's name with character set leaves the text
  // untouched.
  const bool known = (o && o->character == character) || (character && IsStarter(name));
  if (!known || !data()) return;
  if (!owns(name)) {
    // o cannot be null here: a known name without an offer is a starter, and owns is true for
    // starters once managerdata exists.
    setCost(o->price);
    return;
  }
  const std::string selected = character ? data()->Getnowcharacter() : data()->Getvanuser();
  setCost(name == selected ? kSelected : kSelect);
}

// Names must match exactly; a name without a preview hides them all.
void Canvatbuyshop::ShowCharacter(const std::string& nameitem) {
  for (const auto& preview : itemcharacter)
    if (rr::GameObject* p = preview.get()) p->SetActive(p->name() == nameitem);
}

void Canvatbuyshop::Showiteminplayer(const std::string& nameitem) {
  for (const auto& preview : item)
    if (rr::GameObject* p = preview.get()) p->SetActive(p->name() == nameitem);
}

// Leaves bettent alone: this changes the text and preview, not the entry on offer.
void Canvatbuyshop::GetCharacTerOnClic(rr::GameObject& namecharacter) {
  rr::Log::Info(namecharacter.name());
  showCostCharacter(namecharacter.name());
  ShowCharacter(namecharacter.name());
}

void Canvatbuyshop::showcointext() {
  if (!data()) return;
  setNumber(cointxt, data()->Getcoin());
  setNumber(keytxt, data()->getkey());
}

void Canvatbuyshop::setCost(std::string_view text) {
  rr::ui::Text* t = cost.get();
  if (!t) return;
  t->setText(text);
  // The one in use is what the button says: there is nothing more for it to do.
  if (rr::GameObject* button = t->gameObject().parent())
    if (auto* b = button->GetComponent<rr::ui::Button>()) b->setInteractable(text != kSelected);
}

// The open tab is the one drawn faded: a tap on it would change nothing.
void Canvatbuyshop::markTab(bool characters) {
  for (const auto& [name, open] : {std::pair{"btnbuycharacter", characters}, std::pair{"btnbuyboard", !characters}})
    if (rr::GameObject* o = gameObject().FindChild(std::string("MEnubuy_deckband/MEnubuy_deck/") + name))
      if (auto* b = o->GetComponent<rr::ui::Button>()) b->setInteractable(!open);
}

// ---------------------------------------------------------------------------------------------
// Tabs

void Canvatbuyshop::BTNbuyCharacter() {
  rr::Log::Info("chọn nv");
  openshopcharacter = true;
  bettent.reset();
  markTab(true);
  rr::GameObject* list = panebuycharacter.get();
  if (rr::GameObject* holder = panebuyall.get())
    if (auto* scroll = holder->GetComponent<rr::ui::ScrollView>())
      scroll->setContent(list ? &rr::ui::RectTransform::Of(*list) : nullptr);
  if (list) list->SetActive(true);
}

void Canvatbuyshop::BTNbuyvan() {
  openshopcharacter = false;
  bettent.reset();
  markTab(false);
  rr::GameObject* list = panebuyvan.get();
  if (rr::GameObject* holder = panebuyall.get())
    if (auto* scroll = holder->GetComponent<rr::ui::ScrollView>())
      scroll->setContent(list ? &rr::ui::RectTransform::Of(*list) : nullptr);
  if (rr::GameObject* characters = panebuycharacter.get()) characters->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// Buying and selecting

bool Canvatbuyshop::owns(std::string_view name) {
  managerdata* d = data();
  // Comes before the starter test, so without managerdata not even a starter counts as owned.
  if (!d) return false;
  if (IsStarter(name)) return true;
  if (name == "nvchinh") return d->GetCharacternvchinh() != 0;
  if (name == "nvgirl") return d->GetCharacternvgirl() != 0;
  if (name == "nvgau") return d->GetCharacternvGau() != 0;
  if (name == "vanchinh") return d->Getvanchinh() != 0;
  if (name == "vantron") return d->Getvantron() != 0;
  if (name == "vancamap") return d->Getvancamap() != 0;
  return false;
}

void Canvatbuyshop::grant(std::string_view name) {
  // Not checked for null: ClicBuyvan has done so before it calls buy.
  managerdata* d = data();
  if (name == "nvchinh") d->SetCharacternvchinh(1);
  if (name == "nvgirl") d->SetCharacternvgirl(1);
  if (name == "nvgau") d->SetCharacternvGau(1);
  if (name == "vanchinh") d->Savevanchinh(1);
  if (name == "vantron") d->Savevantron(1);
  if (name == "vancamap") d->Savevancamap(1);
}

bool Canvatbuyshop::isCharacter(std::string_view name) {
  const Offer* o = offerOf(name);
  return IsStarter(name) || (o && o->character);
}

// What an entry is decides where its choice is kept, never the tab that happens to be open.
void Canvatbuyshop::select(const std::string& name) {
  if (isCharacter(name))
    data()->Setnowcharacter(name);
  else
    data()->Savevanuser(name);
}

// A tap on an entry shows that entry's cost while the list still offers the centred one: the text
// must belong to the centred entry before it is acted on, or the player would pay one entry's price
// for another, or select one they do not own.
void Canvatbuyshop::ClicBuyvan() {
  rr::GameObject* e = bettent.get();
  rr::ui::Text* t = cost.get();
  if (!e || !t || !data()) return;
  const std::string shown = t->text();
  if (shown == kSelected) return;
  const std::string name = e->name();
  // Right after a change of tab the entry at the mark is still the other list's: nothing is
  // bought or selected until the open list has one there.
  if (isCharacter(name) != openshopcharacter) return;
  if (shown == kSelect) {
    if (owns(name)) {
      select(name);
      setCost(kSelected);
    } else {
      rr::Log::Warning("shop: \"" + name + "\" is not owned; it cannot be selected");
    }
  } else {
    buy(name, shown);
  }
  showcointext();
}

void Canvatbuyshop::buy(const std::string& name, std::string_view priceText) {
  const int price = priceFrom(priceText);
  if (price <= 0 || PriceOf(name) != priceText) {
    rr::Log::Warning("shop: the cost \"" + std::string(priceText) + "\" is no price of \"" + name + "\"; nothing bought");
    return;
  }
  if (data()->Getcoin() < price) {
    PurchaseVoice::Short(price, data()->Getcoin());
    return;
  }
  std::string title = name;
  if (rr::GameObject* e = bettent.get())
    if (rr::GameObject* t = e->FindChild(name + "_title"))
      if (auto* text = t->GetComponent<rr::ui::Text>()) title = text->text();
  rr::Ref<Canvatbuyshop> self(this);
  PurchaseVoice::Ask(price, title, [self, name, price] {
    if (Canvatbuyshop* shop = self.get()) shop->pay(name, price);
  });
}

// The purchase itself, once asked: the entry is still on offer and the balance still pays it.
void Canvatbuyshop::pay(const std::string& name, int price) {
  managerdata* d = data();
  if (!d || owns(name)) return;
  const int before = d->Getcoin();
  if (before < price) {
    PurchaseVoice::Short(price, before);
    return;
  }
  {
    rr::WriteGroup group(rr::WriteGroup::Unsaved::Refused);
    select(name);
    d->savecoin(-price);
    grant(name);
  }
  if (d->Getcoin() == before) return;  // the save failed: nothing was bought
  setCost(kSelected);
  showcointext();
  rr::ui::Text* button = cost.get();
  PurchaseVoice::Paid(before, {cointxt.get()}, button ? &button->gameObject() : nullptr);
  if (UImanager* ui = UImanager::uimanager) ui->showBalances();
}

}  // namespace game
