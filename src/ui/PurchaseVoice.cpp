/*
 * Handles the outcomes of a purchase through static calls that forward to the one registered
 * instance. Ask and Short fill the same sheet and differ in pending_, the purchase that Yes runs
 * and No drops. Paid starts a count and a jump, which Update advances and ends by itself. Without
 * an instance or a sheet, Ask buys at once and Short only logs.
 */
#include "ui/PurchaseVoice.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "audio/Soundmanager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/UImanager.h"

namespace game {

namespace {

PurchaseVoice* gCurrent = nullptr;

// Gives -1 for text that is not a plain number, such as "1,200"; the limit of nine digits keeps
// std::stoi within int.
int shownNumber(const rr::ui::Text& t) {
  const std::string& s = t.text();
  if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 9) return -1;
  return std::stoi(s);
}

}  // namespace

PurchaseVoice* PurchaseVoice::current() { return gCurrent; }

void PurchaseVoice::Awake() { gCurrent = this; }
void PurchaseVoice::OnDestroy() {
  // If another instance has registered since, its registration must survive this one's end.
  if (gCurrent == this) gCurrent = nullptr;
}

void PurchaseVoice::Ask(int price, std::string_view what, std::function<void()> buy) {
  PurchaseVoice* v = current();
  if (price <= kConfirmAbove || !v || !v->sheet.get()) {
    buy();
    return;
  }
  v->pending_ = std::move(buy);
  v->show(true, "BUY " + std::string(what) + "?", "It costs " + std::to_string(price) + " coins.");
}

void PurchaseVoice::Short(int price, int balance) {
  PurchaseVoice* v = current();
  const int missing = std::max(price - balance, 0);
  if (!v || !v->sheet.get()) {
    rr::Log::Info("shop: " + std::to_string(missing) + " coins short of a purchase");
    return;
  }
  v->pending_ = nullptr;
  v->show(false, "NOT ENOUGH COINS", "You need " + std::to_string(missing) + " more coins.");
}

void PurchaseVoice::Paid(int before, std::vector<rr::ui::Text*> balances, rr::GameObject* changed) {
  if (Soundmanager* sound = Soundmanager::soundmanager) sound->Getitemplay();
  PurchaseVoice* v = current();
  if (!v) return;
  v->counts_.clear();
  for (rr::ui::Text* t : balances) {
    if (!t) continue;
    const int now = shownNumber(*t);
    // Only a balance that dropped is counted, so the texts must already show the new value when
    // Paid is called.
    if (now < 0 || now >= before) continue;
    // No balance equals -1, so the first Update always writes the text.
    v->counts_.push_back({rr::Ref<rr::ui::Text>(t), before, now, -1});
  }
  v->countTime_ = 0;
  v->jumping_ = changed;
  v->jumpTime_ = 0;
  v->Update();  // this frame already shows where the count starts
}

void PurchaseVoice::Update() {
  // Real time: the shop answers the same while the game stands still.
  const float dt = rr::Time::unscaledDeltaTime();
  if (!counts_.empty()) {
    countTime_ += dt;
    const float t = std::min(countTime_ / kCountSeconds, 1.f);
    // Fast first, then slowing: from 500 to 300, eased is 0.75 at half time and the text shows
    // 350.
    const float eased = 1 - (1 - t) * (1 - t);
    for (Count& c : counts_) {
      const int value = c.from + static_cast<int>(std::lround((c.to - c.from) * eased));
      if (value == c.shown) continue;
      c.shown = value;
      char digits[16];
      const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
      if (rr::ui::Text* text = c.text.get()) text->setText(std::string_view(digits, static_cast<size_t>(end - digits)));
    }
    if (t >= 1) counts_.clear();
  }
  if (rr::GameObject* j = jumping_.get()) {
    jumpTime_ += dt;
    const float t = std::min(jumpTime_ / kJumpSeconds, 1.f);
    const float s = 1 + 0.18f * std::sin(t * 3.14159265f);
    // The scale peaks at 1.18 halfway; the last step writes exactly 1 rather than trust the
    // rounded sine.
    if (auto* rt = j->GetComponent<rr::ui::RectTransform>()) rt->setScale(rr::Vec2(t >= 1 ? 1 : s));
    if (t >= 1) jumping_.reset();
  }
}

void PurchaseVoice::show(bool confirm, const std::string& titleText, const std::string& lineText) {
  if (rr::ui::Text* t = title.get()) t->setText(titleText);
  if (rr::ui::Text* l = line.get()) l->setText(lineText);
  if (rr::GameObject* b = confirmButtons.get()) b->SetActive(confirm);
  if (rr::GameObject* b = shortButtons.get()) b->SetActive(!confirm);
  if (rr::GameObject* s = sheet.get()) s->SetActive(true);
}

void PurchaseVoice::hide() {
  if (rr::GameObject* s = sheet.get()) s->SetActive(false);
}

void PurchaseVoice::Yes() {
  hide();
  // Emptied before the call, because buy may itself end in Ask or Short: clearing pending_ or
  // hiding the sheet afterwards would wipe out the new question.
  std::function<void()> buy = std::move(pending_);
  pending_ = nullptr;
  if (buy) buy();
}

void PurchaseVoice::No() {
  pending_ = nullptr;
  hide();
}

void PurchaseVoice::FreeCoins() {
  hide();
  if (UImanager* ui = UImanager::uimanager) {
    ui->onpenshop();
    ui->onpenshopEarm();
  }
}

}  // namespace game
