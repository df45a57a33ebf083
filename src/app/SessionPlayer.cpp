/*
 * Plays the game's screens with random taps and keeps hourly figures on how they respond. Each
 * frame Update first measures the state, then judges an earlier tap once its wait is up, and only
 * then may act. act picks a button from what can be tapped now, and tap notes the screen before
 * queuing the touch, so that Update can compare the two half a second later. Choices and delays
 * draw from one seeded generator, so adding or reordering a draw shifts the ones after it. Report
 * turns the collected hours into a table with the goals below.
 */
#include "app/SessionPlayer.h"

#include <algorithm>
#include <cstdio>

#include "content/HouseAdScreen.h"
#include "data/managerdata.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PointerGestures.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiSystem.h"
#include "runner/Autoplay.h"
#include "runner/Playermuving.h"
#include "ui/Canvatbuyshop.h"
#include "ui/UImanager.h"

namespace rr::app {

namespace {

SessionPlayer* gCurrent = nullptr;

constexpr double kHour = 3600;
constexpr double kLookAgain = 0.5;  // seconds after a tap at which its effect is read
constexpr const char* kUpgradeRows[] = {"imgjetpack", "imgSuperSneakers", "imgSuperMagnet", "imgX2Coin",
                                        "imgHoverboard", "MysteryBox",     "imgheadstart"};
constexpr const char* kHeroes[] = {"princess2", "nvgau", "nvgirl", "nvchinh"};

bool shown(const std::string& panel) {
  for (const std::string& p : ui::ShownPanels())
    if (p == panel) return true;
  return false;
}

int balance() { return game::managerdata::manager ? game::managerdata::manager->Getcoin() : 0; }

}  // namespace

SessionPlayer& SessionPlayer::Start(uint64_t seed) {
  GameObject& o = GameObject::Create("SessionPlayer");
  o.DontDestroyOnLoad();
  auto& p = o.AddComponent<SessionPlayer>();
  p.random_.seed(seed ^ 0x5e551071u);
  // A second Start takes over as the current player, which is why OnDestroy clears the pointer
  // only when it still refers to the object being destroyed.
  gCurrent = &p;
  return p;
}

SessionPlayer* SessionPlayer::current() { return gCurrent; }

void SessionPlayer::OnDestroy() {
  if (gCurrent == this) gCurrent = nullptr;
}

// Hours follow the unscaled clock, so paused time counts too: at 3700 s the index is 1 and the
// list grows to two entries. Growing can move the entries, so don't hold the reference over a
// later call.
SessionPlayer::Hour& SessionPlayer::hour() {
  const size_t at = static_cast<size_t>(Time::unscaledTime() / kHour);
  if (hours_.size() <= at) hours_.resize(at + 1);
  return hours_[at];
}

// The draw lies in [0, 1), so 0 never succeeds and 1 always does.
bool SessionPlayer::chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }

bool SessionPlayer::tappable(const std::string& name) {
  Vec2 at;
  return ui::UiSystem::TapPointOf(name, at);
}

// Joins what is on screen into one string that is only compared for equality. Any difference
// counts as an answer to a tap, even a text that changed for another reason. The time scale is
// included so that a tap which only stops or restarts the game is not taken for a dead one.
std::string SessionPlayer::seen() {
  std::string s;
  for (const std::string& p : ui::ShownPanels()) s += p + "|";
  for (const auto& w : ui::UiSystem::Widgets()) s += w.name + ",";
  for (GameObject* o : GameObject::All())
    if (o->activeInHierarchy())
      if (const auto* t = o->GetComponent<ui::Text>()) s += t->text() + ";";
  s += std::to_string(Time::timeScale());
  return s;
}

bool SessionPlayer::tap(const std::string& name) {
  Vec2 at;
  if (!ui::UiSystem::TapPointOf(name, at)) return false;
  pendingName_ = name;
  // Must be taken before the tap is queued, or the tap's own effect could end up in the picture it
  // is compared with.
  pendingSeen_ = seen();
  pendingAt_ = Time::unscaledTime() + kLookAgain;
  PointerGestures::QueueTap(at.x, at.y);
  ++hour().taps;
  Log::Info("session: tap " + name);
  return true;
}

void SessionPlayer::Update() {
  const float dt = Time::unscaledDeltaTime();
  measure(dt);
  const double now = Time::unscaledTime();
  if (pendingAt_ >= 0 && now >= pendingAt_) {
    if (seen() == pendingSeen_) {
      // The dead tap goes to the hour of this look, the tap itself to the hour it was made: one at
      // 3599.8 s counts in the first hour, its verdict at 3600.3 s in the second.
      Hour& h = hour();
      ++h.deadTaps;
      ++h.deadTapsByWidget[pendingName_];
    }
    pendingAt_ = -1;
  }
  // The pending fields hold a single tap, so no new one is made until the last has been judged.
  // The next delay is drawn even when act found nothing to tap.
  if (pendingAt_ >= 0 || now < nextAct_) return;
  act();
  nextAct_ = now + std::uniform_real_distribution<double>(0.5, 1.4)(random_);
}

void SessionPlayer::measure(float dt) {
  Hour& h = hour();
  const bool live = game::Playermuving::isplay;
  // Stays set once the menu has been seen, so loading before it is not counted as waiting.
  if (shown("panelmain")) menuSeen_ = true;
  if (menuSeen_) {
    const bool accepting = live || !ui::UiSystem::Widgets().empty();
    // One frame that accepts input resets the stretch: two gaps of 1.5 s with a button between
    // them give a longest wait of 1.5, not 3.
    wait_ = accepting ? 0 : wait_ + dt;
    h.longestWait = std::max(h.longestWait, wait_);
  }
  const bool ad = GameObject::Find(content::HouseAdScreen::kCard) != nullptr;
  // Counts only the frame on which the card appears, however long it stays up.
  if (ad && !adShown_) ++h.interstitials;
  adShown_ = ad;

  // A run: the bot plays it until the player's attention slips (a random while), and it ends on
  // the score panel or back on the menu; what it banked is the balance's gain across it.
  if (live && !inRun_) {
    inRun_ = true;
    runTime_ = 0;
    runStartCoins_ = balance();
    attention_ = std::uniform_real_distribution<double>(30, 180)(random_);
    nextPause_ = std::uniform_real_distribution<double>(20, 120)(random_);
  }
  // Leaving live play is not enough to end a run: without the score or menu panel it stays open,
  // and its coins and clock carry on when play resumes. The run is credited to the hour it ends
  // in.
  if (inRun_ && !live && (shown("panellost") || shown("panelmain"))) {
    inRun_ = false;
    ++h.runs;
    h.coinsBanked += balance() - runStartCoins_;
  }
  if (live) runTime_ += dt;
  if (game::Autoplay* bot = game::Autoplay::instance) {
    // Outside live play the bot is switched back on, so each run starts with it playing. Past the
    // attention limit it is off for the live rest of the run, also after a pause, because runTime_
    // is kept.
    const bool attentive = !live || runTime_ < attention_;
    if (bot->enabled() != attentive) bot->setEnabled(attentive);
  }

  const int coins = balance();
  // A fall in the balance between two frames outside live play is one purchase, whatever its size.
  // The initial -1 keeps the first frame from being compared.
  if (coinsBefore_ >= 0 && coins < coinsBefore_ && !live) ++h.purchases;
  coinsBefore_ = coins;
}

// Makes at most one tap a call. The order of the checks is the priority: a button lower in the
// list waits while one above it can be tapped.
void SessionPlayer::act() {
  // The screens on top first: an advert, a question, the box, a revive, the pause, the score.
  if (tappable(content::HouseAdScreen::kCardClose)) {
    tap(content::HouseAdScreen::kCardClose);
    return;
  }
  if (tappable("btnpurchaseyes")) {
    tap(chance(0.6) ? "btnpurchaseyes" : "btnpurchaseno");
    return;
  }
  if (tappable("btnpurchaseclose")) {
    tap("btnpurchaseclose");
    return;
  }
  if (tappable("btntapcontinue")) {
    tap("btntapcontinue");
    return;
  }
  if (tappable("btnclosebox")) {
    // With no open button left to tap, the box counts as opened and is closed for certain;
    // otherwise it is closed unopened 30% of the time.
    const bool opened = game::UImanager::uimanager && !tappable("btnopenbox");
    tap(opened || chance(0.3) ? "btnclosebox" : "btnopenbox");
    return;
  }
  if (tappable("btnhidenotinapkey")) {
    tap("btnhidenotinapkey");
    return;
  }
  if (tappable("btnusekey")) {
    const int keys = game::managerdata::manager ? game::managerdata::manager->getkey() : 0;
    // Without keys, or when the draw fails, nothing is tapped and the offer is looked at again on
    // the next act.
    if (keys > 0 && chance(0.5)) tap("btnusekey");
    return;
  }
  if (tappable("btnresume")) {
    // The second draw splits the remaining 80%, so home gets 20% and the two resume buttons 40%
    // each.
    tap(chance(0.2) ? "btnpausehome" : chance(0.5) ? "btnresume" : "btnresumehere");
    return;
  }
  if (tappable("Playagainshowhide")) {
    tap(chance(0.6) ? "Playagainshowhide" : "btnhome");
    return;
  }
  if (tappable("btnbuyvanclose")) {
    tap(chance(0.3) ? "btnbuyvanok" : "btnbuyvanclose");
    return;
  }
  if (tappable("btnclosesetting")) {
    tap(chance(0.3) ? "btnsound" : "btnclosesetting");
    return;
  }
  if (tappable("btncloseshop")) return actInShop();
  if (tappable("btngotothemain")) return actInHeroes();
  if (game::Playermuving::isplay) return actInRun();
  if (tappable("btnplay")) {
    const double pick = std::uniform_real_distribution<double>(0, 1)(random_);
    // Sets how many visits to actInShop or actInHeroes may browse before leaving; drawn before the
    // destination is tapped.
    shopSteps_ = std::uniform_int_distribution<int>(1, 4)(random_);
    // The bounds are cumulative: 55% play, 20% shop, 15% btnMe, 5% settings and 5% btnbuyvan.
    if (pick < 0.55) tap("btnplay");
    else if (pick < 0.75) tap("btnopenshopinthemain");
    else if (pick < 0.9) tap("btnMe");
    else if (pick < 0.95) tap("btnsetinginthemain");
    else tap("btnbuyvan");
  }
}

// Now and then a pause (on the real clock: a run that stands still is paused at the same pace,
// and found out).
void SessionPlayer::actInRun() {
  if (runTime_ < nextPause_) return;
  // Counted from the run's own clock: a pause at 40 s puts the next between 100 and 190 s. It
  // moves on even if the button could not be tapped.
  nextPause_ = runTime_ + std::uniform_real_distribution<double>(60, 150)(random_);
  tap("BtnPause");
}

void SessionPlayer::actInShop() {
  // With 2 steps, two calls browse and the third closes. The count then stays at or below zero, so
  // a close that did not work is tried again.
  if (shopSteps_-- <= 0) {
    tap("btncloseshop");
    return;
  }
  // A row the window shows: its card to read it, or its buy button.
  std::vector<std::string> rows;
  for (const char* row : kUpgradeRows)
    if (tappable(std::string(row) + "_buy")) rows.push_back(row);
  // Also protects the pick below, where size() - 1 would wrap around on an empty list.
  if (rows.empty()) {
    tap("btncloseshop");
    return;
  }
  const std::string& row = rows[std::uniform_int_distribution<size_t>(0, rows.size() - 1)(random_)];
  tap(chance(0.7) ? row + "_buy" : row);
}

void SessionPlayer::actInHeroes() {
  if (shopSteps_-- <= 0) {
    tap("btngotothemain");
    return;
  }
  // With the button there, 30% of visits buy, 14% (20% of the other 70%) go to the board or
  // character button, and 56% pick an entry.
  if (chance(0.3) && tappable("btnbuyshop")) {
    tap("btnbuyshop");
    return;
  }
  if (chance(0.2)) {
    tap(chance(0.5) ? "btnbuyboard" : "btnbuycharacter");
    return;
  }
  std::vector<std::string> entries;
  // An entry beside the mark, to bring it there (the one at the mark is bought with the button).
  const game::Canvatbuyshop* shop = nullptr;
  if (GameObject* screen = GameObject::Find("MEnubuy")) shop = screen->GetComponent<game::Canvatbuyshop>();
  // Stays null when the screen, its component or the centred entry is absent, and then no hero is
  // left out.
  const GameObject* centred = shop ? shop->bettent.get() : nullptr;
  for (const char* e : kHeroes)
    if (tappable(e) && !(centred && centred->name() == e)) entries.push_back(e);
  if (entries.empty()) tap("btngotothemain");
  else tap(entries[std::uniform_int_distribution<size_t>(0, entries.size() - 1)(random_)]);
}

std::string SessionPlayer::Report() const {
  std::string out =
      "| Hour | Runs | Interstitials | Longest wait (s) | Taps | Taps that changed nothing | Purchases | Coins banked "
      "per run |\n|---|---|---|---|---|---|---|---|\n";
  int worstAds = 0, dead = 0;
  double worstWait = 0;
  char line[256];
  // The clock's last frame can open an hour nothing happened in.
  size_t played = hours_.size();
  while (played > 1 && hours_[played - 1].taps == 0 && hours_[played - 1].runs == 0) --played;
  for (size_t i = 0; i < played; ++i) {
    const Hour& h = hours_[i];
    // An hour without runs shows 0 instead of dividing by zero; 900 coins over 2 runs show 450.
    const double perRun = h.runs ? double(h.coinsBanked) / h.runs : 0;
    std::snprintf(line, sizeof line, "| %zu | %d | %d | %.1f | %d | %d | %d | %.0f |\n", i + 1, h.runs, h.interstitials,
                  h.longestWait, h.taps, h.deadTaps, h.purchases, perRun);
    out += line;
    worstAds = std::max(worstAds, h.interstitials);
    worstWait = std::max(worstWait, h.longestWait);
    dead += h.deadTaps;
  }
  // The goals are judged on the unrounded wait, so 2.04 s is printed as 2.0 and still reads
  // MISSED.
  std::snprintf(line, sizeof line,
                "\nGoals: at most 12 interstitials an hour (%s, %d), no wait over 2 s once the menu is up (%s, %.1f s), "
                "no tap that changes nothing (%s, %d)\n",
                worstAds <= 12 ? "met" : "MISSED", worstAds, worstWait <= 2 ? "met" : "MISSED", worstWait,
                dead == 0 ? "met" : "MISSED", dead);
  out += line;
  for (size_t i = 0; i < hours_.size(); ++i)
    for (const auto& [name, count] : hours_[i].deadTapsByWidget)
      out += "Taps on " + name + " that changed nothing in hour " + std::to_string(i + 1) + ": " + std::to_string(count) + "\n";
  return out;
}

}  // namespace rr::app
