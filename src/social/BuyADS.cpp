/*
 * Runs the free-coins tab around two flags. A followed link goes through Getvaluue, jumptolink,
 * LinkRoutine and LinkReward, which pays the stored label 0.2 s after the link opened;
 * continuedjumptolink keeps a second link from opening in between. A banner comes in through
 * StartAddcoinToLogFacebook and holds alow down while it plays, and jumptolink starts nothing
 * during that time. A payment and a finished banner both end in refreshCounters, so the numbers on
 * screen follow managerdata.
 */
#include "social/BuyADS.h"

#include <cctype>
#include <climits>

#include "data/managerdata.h"
#include "platform/android/AndroidServices.h"
#include "platform/engine/Log.h"
#include "platform/store/KeyValueStore.h"
#include "social/Connectivity.h"
#include "social/OffScreen.h"
#include "ui/UImanager.h"

namespace game {

BuyADS* BuyADS::Instance = nullptr;

BuyADS::~BuyADS() {
  if (Instance == this) Instance = nullptr;
}

void BuyADS::Awake() {
  Instance = this;
  if (amin) amin->setEnabled(false);
  GetLisGame();
  WhatFBlog();
}

// A banner holds alow at false while it plays, so disabling the tab in the middle of one has to
// raise it again, or the links could stay blocked.
void BuyADS::OnDisable() {
  alow = true;
  if (amin) amin->setEnabled(false);
  if (aminnotinternet) aminnotinternet->setEnabled(false);
  if (showbtnss) {
    // Both groups park at the same height, the offline one at the online one's x: a screen 1920
    // high gives y = 1920 + 192 = 2112.
    if (showbtnssnotinternet) MoveAboveScreen(*showbtnssnotinternet, showbtnss.get());
    MoveAboveScreen(*showbtnss);
  }
}

void BuyADS::GetLisGame() {
  for (const rr::Ref<rr::GameObject>& entry : lisapp)
    if (entry && entry->CompareTag("appios")) entry->SetActive(false);
}

// The mark is 0 until fb has paid the log-in reward and 1 afterwards, so the button shows only
// while the reward is still open.
void BuyADS::WhatFBlog() {
  if (showbtn) showbtn->gameObject().SetActive(rr::KeyValueStore::Current().GetInt("alowgetcoin") == 0);
}

// Has to run before LinkReward reads the label; with none stored, the link opens but pays nothing.
void BuyADS::Getvaluue(const rr::ui::Text& value) { valuecoin = value.text(); }

void BuyADS::jumptolink(std::string Geturl) {
  if (alow) StartRoutine(LinkRoutine(std::move(Geturl)));
}

rr::Routine BuyADS::LinkRoutine(std::string url) {
  bool online = false;
  co_await Connectivity::Test(online, /*needsSocialNetwork=*/false);
  if (!online) {
    if (showbtnss) MoveAboveScreen(*showbtnss);
    co_await Connectivity::OfflineNotice(aminnotinternet);
    continuedjumptolink = true;
    alow = true;
    co_return;
  }
  if (continuedjumptolink) {
    // Lowered before the link opens: a second request that passes its test in the meantime skips
    // this branch, opens nothing and only raises the flag again.
    continuedjumptolink = false;
    rr::AndroidServices::Current().OpenUrl(url);
    StartRoutine(LinkReward());
    // LinkReward usually raises the flag after 0.2 s already; this later reset also covers its
    // early return while a banner runs.
    co_await rr::Wait(3.0);
    continuedjumptolink = true;
    alow = true;
    co_return;
  }
  continuedjumptolink = true;
  alow = true;
}

std::optional<int> BuyADS::CoinAmount(const std::string& label) {
  size_t b = 0, e = label.size();
  while (b < e && std::isspace(static_cast<unsigned char>(label[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(label[e - 1]))) --e;
  // INT_MAX (2147483647) has ten digits, so longer labels are refused, and ten digits cannot
  // overflow the long long below.
  if (b == e || e - b > 10) return std::nullopt;
  long long v = 0;
  for (size_t i = b; i < e; ++i) {
    // Signs, separators and inner spaces are refused too: "1,000" and "-5" give no amount, while "
    // 500 " gives 500.
    if (label[i] < '0' || label[i] > '9') return std::nullopt;
    v = v * 10 + (label[i] - '0');
  }
  if (v > INT_MAX) return std::nullopt;
  return static_cast<int>(v);
}

rr::Routine BuyADS::LinkReward() {
  co_await rr::Wait(0.2);
  if (!alow) co_return;
  continuedjumptolink = true;
  const std::optional<int> coins = valuecoin ? CoinAmount(*valuecoin) : std::nullopt;
  if (!coins) {
    rr::Log::Warning("free coins: the link's coin label \"" + valuecoin.value_or("") +
                     "\" is not a whole number; nothing paid");
  } else if (managerdata::manager) {
    managerdata::manager->savecoin(*coins);
  }
  // After the payment, so that the counters show what the player now owns.
  refreshCounters();
}

void BuyADS::Earm_tovide() { StartRoutine(VideoCheck()); }

rr::Routine BuyADS::VideoCheck() {
  bool online = false;
  co_await Connectivity::Test(online, /*needsSocialNetwork=*/false);
  if (!online) co_await Connectivity::OfflineNotice(aminnotinternet);
}

void BuyADS::StartAnimation(std::string value) { StartRoutine(AnimationCheck(std::move(value))); }

rr::Routine BuyADS::AnimationCheck(std::string) {
  bool online = false;
  co_await Connectivity::Test(online, /*needsSocialNetwork=*/false);
}

// The banner takes 3.5 s: "open" plays at 0, the parameter is set at 2.0 and cleared at 3.5. A
// call during that time is dropped, not queued, so its text never shows.
rr::Routine BuyADS::StartAnimationdelay(std::string value) {
  if (!alow) co_return;  // a banner is already running
  alow = false;
  if (amin) {
    amin->setEnabled(true);
    amin->Play("open");
  }
  if (Information) Information->setText(value);
  co_await rr::Wait(0.5);
  if (amin) amin->setEnabled(true);
  co_await rr::Wait(1.5);
  if (amin) amin->SetBool("open", true);
  co_await rr::Wait(1.5);
  if (amin) {
    amin->SetBool("open", false);
    amin->setEnabled(false);
  }
  refreshCounters();
  alow = true;
}

void BuyADS::StartAddcoinToLogFacebook(std::string value) { StartRoutine(StartAnimationdelay(std::move(value))); }

// The tab's status line, shown in place of the shop's own line about the same reward (the shop
// shows that one when it opens the tab), so that the player reads one.
void BuyADS::Showtxt(bool alowed) {
  if (rr::ui::Text* status = GetEarm.get()) {
    status->setText(alowed ? "You Got" : "Log to get coin");
    status->gameObject().SetActive(true);
  }
  if (UImanager* ui = UImanager::uimanager)
    if (rr::ui::Text* shopLine = ui->showtextog_facebook.get()) shopLine->gameObject().SetActive(false);
}

// The sheet's counters and, when the sheet was opened from the shop, the shop's balances under it;
// nothing opens or closes.
void BuyADS::refreshCounters() {
  showText();
  if (UImanager* ui = UImanager::uimanager) ui->showShopBalances();
}

void BuyADS::showText() {
  if (!managerdata::manager) return;
  if (textkey) textkey->setText(std::to_string(managerdata::manager->getkey()));
  if (texcoin) texcoin->setText(std::to_string(managerdata::manager->Getcoin()));
}

rr::Routine BuyADS::delayforcoloe() {
  if (showinfor) showinfor->SetActive(true);
  co_await rr::Wait(2.0);
  if (showinfor) showinfor->SetActive(false);
}

}  // namespace game
