#include "ui/UImanager.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "ads/Monotization.h"
#include "audio/Soundmanager.h"
#include "camera/Camerafolow.h"
#include "camera/Perencamera.h"
#include "chaser/IKanimation.h"
#include "chaser/IkEmty.h"
#include "chaser/emty.h"
#include "chaser/folow.h"
#include "data/managerdata.h"
#include "platform/engine/AssetCache.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Log.h"
#include "platform/engine/CapsuleCollider.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Image.h"
#include "platform/store/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/store/WriteGroup.h"
#include "replay/Ghost.h"
#include "replay/RunArchive.h"
#include "replay/WatchAgain.h"
#include "runner/Playermuving.h"
#include "runner/Powerup.h"
#include "track/Makesupway.h"
#include "track/Manageritem.h"
#include "track/goodCPU.h"
#include "track/mapitro.h"
#include "ui/LoadingPace.h"
#include "ui/NewHighscore.h"
#include "ui/inthepanelpause.h"

namespace game {

UImanager* UImanager::uimanager = nullptr;
int UImanager::coinmuving = 0;
int UImanager::coin = 0;
bool UImanager::getvan = false;
bool UImanager::selectkey = false;
int UImanager::coinforuplv = 5000;
int UImanager::coinbanked = 0;

namespace {

constexpr int kGameScene = 1;
constexpr int kLoadingSteps = 100;
constexpr double kLoadingStep = 0.15;  // at the fixed pace
// The whole bar when it follows the work: long enough to be seen.
constexpr double kLoadingMinimum = 0.9;
constexpr int kAdLoadStep = 20;
constexpr int kMenuStep = 99;
constexpr int kReviveSteps = 100;
constexpr float kSpeedUpCeiling = 1.1f;
constexpr float kSpeedUpStep = 0.05f;
constexpr int kCountUpSteps = 20;

void show(const rr::Ref<rr::GameObject>& o, bool visible) {
  if (rr::GameObject* g = o.get()) g->SetActive(visible);
}

template <class T>
void showWidget(const rr::Ref<T>& w, bool visible) {
  if (T* t = w.get()) t->gameObject().SetActive(visible);
}

// Numbers go through a small buffer: the HUD rewrites its texts during a run, and nothing there
// may allocate.
void setNumber(const rr::Ref<rr::ui::Text>& text, long long value) {
  rr::ui::Text* t = text.get();
  if (!t) return;
  // Room for any long long: the longest, with its sign, takes 20 characters. to_chars writes no
  // terminator, so the length comes from `end`.
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  t->setText(std::string_view(buf, static_cast<size_t>(end - buf)));
}

void setText(const rr::Ref<rr::ui::Text>& text, std::string_view value) {
  if (rr::ui::Text* t = text.get()) t->setText(value);
}

managerdata* data() { return managerdata::manager; }
// Without a save manager these balances read as 0, so the interface offers no head start or revive
// instead of failing.
int keys() { return data() ? data()->getkey() : 0; }
int coins() { return data() ? data()->Getcoin() : 0; }
int best() { return data() ? data()->getmuving() : 0; }
int headStarts() { return data() ? data()->GetFly() : 0; }

// Only the presence of "hd" counts, not its value; bankRun writes it at the first game over, so
// the how-to-play panel appears in runs started before that.
bool tutorialDone() { return rr::KeyValueStore::Current().HasKey("hd"); }

// What the next revive costs after `deaths` deaths of the run: 1, 2, then 2 to the power n (8, 16,
// 32, …), held at the largest count a balance can reach.
int reviveCost(int deaths, int current) {
  if (deaths <= 0) return current;
  if (deaths == 1) return 1;
  if (deaths == 2) return 2;
  // 1 << 31 would overflow an int, so the shift stops at 30 deaths (1073741824) and later ones
  // cost INT_MAX.
  if (deaths >= 31) return INT_MAX;
  return 1 << deaths;
}

// Turns off only the button and its picture and leaves the object active, whereas showWidget
// switches the whole object. The button shows only when both are on, which is why Playdelay calls
// both.
void setButtonShown(const rr::Ref<rr::ui::Button>& button, bool enabled) {
  rr::ui::Button* b = button.get();
  if (!b) return;
  b->setEnabled(enabled);
  if (auto* image = b->GetComponent<rr::ui::Image>()) image->setEnabled(enabled);
}

}  // namespace

UImanager::~UImanager() {
  if (uimanager == this) uimanager = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Scene start

void UImanager::Awake() { rr::Time::setTargetFrameRate(frameRate); }

void UImanager::Start() {
  showBest(ShowHighscor3D.get());
  SetingInStart();
  getvan = true;
  openOwedBox();
}

// A box paid for in an earlier session that ended before it was opened is shown at start, as the
// shop shows a box just bought.
void UImanager::openOwedBox() {
  managerdata* d = data();
  if (!d || d->GetBoxesOwed() <= 0) return;
  rr::Log::Info("mystery box: one paid for in an earlier session is opened now");
  buyitemboxintheshop = true;
  openbox();
}

void UImanager::showBest(rr::ui::Text* text) const {
  if (!text) return;
  // A fresh install's best is 0, and says so: the card is captioned BEST SCORE already.
  const int b = best();
  char buf[16];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, b);
  text->setText(std::string_view(buf, static_cast<size_t>(end - buf)));
}

void UImanager::resetRunUi() {
  setNumber(yourkey, keys());
  clearRunCounters();
  amin = camerafolow ? camerafolow->GetComponent<rr::Animator>() : nullptr;
  uimanager = this;
}

// The three go together: clearing coin while coinbanked still held, say, 40 would make bankRun add
// coin - 40, which takes coins away from the player.
void UImanager::clearRunCounters() {
  coin = 0;
  coinmuving = 0;
  coinbanked = 0;
}

void UImanager::setMetersShown(bool visible) {
  for (const PowerupKind& kind : Powerups())
    if (kind.meter) showWidget(this->*kind.meter, visible);
}

void UImanager::closeShopAndHeadStart() {
  show(shoppanel, false);
  buyitemboxintheshop = false;
  // Refreshes the stock count but also shows the button when a head start is owned, so the hiding
  // line has to follow it.
  showitembuyflylong();
  showWidget(btnitemfly, false);
}

void UImanager::SetingInStart() {
  resetRunUi();
  show(panellost, false);
  show(panelseleckey, false);
  setMetersShown(false);
  show(panelcoin, false);
  show(paneloading, true);
  StartRoutine(Loadingonthestart());
  alowcall = true;
  selectkey = false;
  showthenewsocore = false;
  show(newcoinmaxmung, false);
  show(panelbox, false);
  calll = true;
  showWidget(btnplay, true);
  closeShopAndHeadStart();
}

void UImanager::Again() {
  resetRunUi();
  show(panellost, false);
  show(panelseleckey, false);
  setMetersShown(false);
  show(panelcoin, false);
  show(paneloading, false);
  show(panelmain, true);
  alowcall = true;
  selectkey = false;
  showthenewsocore = false;
  show(newcoinmaxmung, false);
  calll = true;
  showWidget(btnplay, true);
  closeShopAndHeadStart();
}

rr::Routine UImanager::Loadingonthestart() {
  show(paneloading, true);
  awakemainmenu();
  show(panelmain, false);
  const LoadingPace pace(kLoadingSteps, kLoadingStep, kLoadingMinimum);
  co_await pace.Before(0);
  for (int i = 0;; ++i) {
    // The menu shows once the track has laid out its start, when the bar follows the work.
    if (i == kMenuStep && !pace.fixed()) co_await rr::WaitUntil([] { return Makesupway::StartLaidOut(); });
    loadingStep(i);
    if (i + 1 == kLoadingSteps) co_return;
    co_await pace.Before(i + 1);
  }
}

void UImanager::loadingStep(int i) {
  if (rr::ui::Slider* bar = Ontheloading.get()) bar->setValue(static_cast<float>(i));
  if (i == kAdLoadStep) Monotization::LoadAds();
  if (i == kMenuStep) {
    show(paneloading, false);
    if (amin) amin->setEnabled(true);
    if (Soundmanager* sound = Soundmanager::soundmanager) sound->PlayBackgroudSound();
    awakemainmenu();
    Monotization::ShowAds();
  }
}

void UImanager::awakemainmenu() {
  show(showbuyvaninthemain, false);
  show(showsetting, false);
  show(panelmain, true);
  showBalances();
}

void UImanager::showBalances() {
  const int boards = data() ? data()->getvan() : 0;
  setNumber(showvan, boards);
  setNumber(showvan1, boards);
  setNumber(showcoin, coins());
  setNumber(showkey, keys());
  setNumber(txtkeyinshop, keys());
  setNumber(txtcoininshop, coins());
}

void UImanager::MainMenuAdShw() { Monotization::LoadAds(); }

void UImanager::ShowCharacterLost(bool value) { show(showPlayeronlost, value); }

void UImanager::Ontherchangetimer() {
  if (rr::ui::Slider* t = timer.get()) rr::Time::setTimeScale(t->value() / 100);
}

// The speed slider, where a setting puts it, shows while the pause button does (a run going on,
// not paused, not over), reading the pace the game has reached (its start at 0.8, each speed-up)
// until a finger sets another.
void UImanager::showPace() {
  rr::ui::Slider* t = timer.get();
  if (!t) return;
  const rr::GameObject* pause = BtnPause.get();
  const bool shown = pause && pause->activeSelf();
  if (t->gameObject().activeSelf() != shown) t->gameObject().SetActive(shown);
  if (!shown || !t->gameObject().activeInHierarchy()) return;
  const float pace = std::round(rr::Time::timeScale() * 100);
  if (pace != t->value()) t->SetValueWithoutNotify(pace);
}

// ---------------------------------------------------------------------------------------------
// A run

void UImanager::play() {
  show(panelcoin, true);
  show(panelmain, false);
  StartRoutine(Playdelay());
  if (Soundmanager* sound = Soundmanager::soundmanager) sound->PlayPoliceSound();
  Monotization::LoadAds();
  Monotization::HideBannerAd();
}

rr::Routine UImanager::Playdelay() {
  if (mapitro* intro = mapitro::instance) intro->Muvingship();
  if (emty* guard = emty::emtyplayer) guard->StartRoutine(guard->intheplay());
  co_await rr::Wait(0.3);

  if (amin) amin->SetBool("play", true);
  folow::distance = 10;
  co_await rr::Wait(0.5);

  Playermuving::isplay = true;
  Playermuving::speedmuving = 5;
  if (Ghost* ghost = Ghost::instance) ghost->RunStarted();
  if (!tutorialDone()) show(UIHowToPlay, true);
  setButtonShown(btnitemfly, false);
  if (Playermuving* runner = Playermuving::player) runner->muvingtomodelonthestart();
  showitembuyflylong();
  if (amin) {
    amin->SetBool("play", true);
    amin->SetBool("again", false);
  }
  showWidget(btnplay, false);
  if (emty* guard = emty::emtyplayer) guard->actac();
  emty::die = 1;
  if (headStarts() < 1) co_return;
  co_await rr::Wait(2);

  setButtonShown(btnitemfly, true);
  showWidget(btnitemfly, true);
  setNumber(CountItemFly, headStarts());
  StartRoutine(timerforshowbtnitem());
}

void UImanager::Update() {
  clearCacheNow();
  if (Playermuving::player && Playermuving::isplay) showHud();
  showFrameRate();
  showPace();
}

void UImanager::clearCacheNow() {
  cahe += rr::Time::deltaTime();
  if (cahe <= kCacheClearSeconds) return;
  const size_t dropped = rr::AssetCache::ClearUnused();
  if (dropped > 0) rr::Log::Info("asset cache: " + std::to_string(dropped) + " unused assets dropped");
  cahe = 0;
}

void UImanager::showHud() {
  show(panellost, false);
  Geetcoin();
  // With a best of 500 and a score of 480 the text shows 20; from a score of 500 on the gap is
  // held at 0 and shows "000".
  const int gap = best() - coinmuving;
  const int shownGap = gap >= 1 ? gap : 0;
  if (shownGap != shownGap_) {
    shownGap_ = shownGap;
    if (shownGap >= 1)
      setNumber(gettex, shownGap);
    else
      setText(gettex, "000");
  }
  speedUp();
}

void UImanager::Geetcoin() {
  if (coinmuving != shownScore_) {
    shownScore_ = coinmuving;
    setNumber(cointxt, coinmuving);
  }
  if (coin != shownCoins_) {
    shownCoins_ = coin;
    setNumber(coinmain, coin);
  }
}

// A stopped game (the pause holds the clock at 0) is no pace to raise: past the last speed-up the
// score can be beyond the next threshold, and a step here would set the paused run crawling.
void UImanager::speedUp() {
  const float pace = rr::Time::timeScale();
  if (pace > 0 && pace <= kSpeedUpCeiling && coinforuplv < coinmuving) {
    coinforuplv = coinforuplv > INT_MAX / 2 ? INT_MAX : coinforuplv * 2;
    rr::Time::setTimeScale(rr::Time::timeScale() + kSpeedUpStep);
  }
}

// The frame rate is of the device, not of the game's clock: a slowed or paused game still draws
// as many frames. Whole frames only, and a change of less than a frame a second is not shown, so
// that the text holds still while the rate wavers about a value.
void UImanager::showFrameRate() {
  const float frame = rr::Time::unscaledDeltaTime();
  if (frame <= 0) return;
  // The first frame seeds the average; each later one moves it a tenth of the way: a frame of
  // 0.020 s after an average of 0.010 s gives 0.011 s.
  deltaTime = deltaTime > 0 ? deltaTime + (frame - deltaTime) * 0.1f : frame;
  const double fps = 1.0 / deltaTime;
  // With 60 shown, 60.6 is ignored and 60.8 changes the text to 61.
  if (shownFps_ >= 0 && std::fabs(fps - shownFps_) < 0.75) return;
  shownFps_ = static_cast<int>(std::lround(fps));
  rr::ui::Text* t = SHOW.get();
  if (!t) return;
  char buf[32] = "FPS : ";
  auto [end, ec] = std::to_chars(buf + 6, buf + sizeof buf, shownFps_);
  t->setText(std::string_view(buf, static_cast<size_t>(end - buf)));
}

// Sent to the background in the middle of a run, the game stops as the pause button stops it.
void UImanager::OnApplicationPause(bool paused) {
  if (!paused || !Playermuving::isplay) return;
  if (inthepanelpause* panel = inthepanelpause::pauses) panel->pause();
}

// ---------------------------------------------------------------------------------------------
// Restart after game over, and back to the menu

void UImanager::playAgain() {
  if (!calll) return;
  show(BtnPause, true);
  if (Playermuving* runner = Playermuving::player)
    if (auto* capsule = runner->GetComponent<rr::CapsuleCollider>()) capsule->SetShape({0, -0.08f, 0}, 0.46f, 1.77f);
  show(showPlayeronlost, false);
  rr::Time::setTimeScale(0.8f);
  Playermuving::speedmuving = 15;
  showWidget(Playagainshowhide, false);
  calll = false;
  clearRunCounters();
  if (Ghost* ghost = Ghost::instance) ghost->RunStarted();
  show(panellost, false);
  show(panelseleckey, false);
  showWidget(timeriteam, false);
  show(paneloading, false);
  if (Perencamera* rig = Perencamera::managerscen) rig->playallgame();
  StartRoutine(playagain());
  showitembuyflylong();
  if (emty* guard = emty::emtyplayer) guard->ResutTranformemty();
}

// clicontheplayagainseleckey is called five times, at about 0.5, 1, 1.5, 2 and 2.5 s; only then
// does the play-again button return. The head-start button is hidden 3 s after that.
rr::Routine UImanager::playagain() {
  Monotization::LoadAds();
  Monotization::HideBannerAd();
  Playermuving::isplay = true;
  co_await rr::Wait(0.5);

  calll = true;
  if (Playermuving* runner = Playermuving::player) runner->clicontheplayagainseleckey();
  showitembuyflylong();
  OnOpenFlyAgain();
  int j = 0;
  co_await rr::Wait(0.5);

  for (;;) {
    if (Playermuving* runner = Playermuving::player) runner->clicontheplayagainseleckey();
    if (++j >= 4) break;
    co_await rr::Wait(0.5);
  }
  showWidget(Playagainshowhide, true);
  StartRoutine(timerforshowbtnitem());
}

void UImanager::gotohome() {
  clearWhatOutlivesTheScene();
  rr::SceneManager::LoadScene(kGameScene);
}

// RESTART GAME in the settings, which the pause panel opens too: the stopped clock of a paused run
// and the poses it held (the magnet's raised arm, the chaser's reaching hands) would otherwise pass
// to the new scene, whose loading bar would never move.
void UImanager::playAgainnnn() {
  clearWhatOutlivesTheScene();
  rr::SceneManager::LoadScene(kGameScene);
}

void UImanager::clearWhatOutlivesTheScene() {
  rr::Time::setTimeScale(1);
  IkEmty::iklegth = 0;
  IkEmty::iklegth1 = 0;
  IKanimation::iklegth = 0;
}

// ---------------------------------------------------------------------------------------------
// Game over

void UImanager::Lost() {
  if (best() < coinmuving) {
    setNumber(newsoccoretxt, coinmuving);
    showthenewsocore = true;
  }
  bankRun();
  setNumber(showhighscoreinpanellost, best());
  if (!alowcall) return;
  alowcall = false;
  ++checkthedie;
  WatchAgain::NoteCrash();
  setNumber(yourkey, keys());
  setNumber(yourkeyneed, needkey);
  StartRoutine(delayforAgain());
}

// The first game over marks the tutorial done; the best score and the coins land in the save
// together or not at all.
void UImanager::bankRun() {
  rr::KeyValueStore& store = rr::KeyValueStore::Current();
  rr::WriteGroup group(store);
  if (!store.HasKey("hd")) {
    store.SetInt("hd", 1);
    Makesupway::isnewgame = false;
  }
  store.Flush();
  if (managerdata* d = data()) {
    d->savemuving(coinmuving);
    // Only what was gathered since the last banking: 30 coins at the first game over add 30, and
    // 45 at the next one after a revive add 15.
    d->savecoin(coin - coinbanked);
  }
  coinbanked = coin;
}

void UImanager::ontheseleckey() { selectkey = true; }
void UImanager::showNorinnapkey() { show(notinapkey, true); }
void UImanager::Hidenotinnapkey() { show(notinapkey, false); }

// Runs the revive offer. Each pass handles a press first and only then lowers the bar and checks
// for the end, so a press with enough keys on the last pass still revives. The counter `i` decides
// when the offer ends; the bar only displays it.
rr::Routine UImanager::delayforAgain() {
  co_await rr::Wait(0.25);

  show(panelseleckey, true);
  if (Manageritem* items = Manageritem::mngitem) items->DeleteAllItemWendie();
  needkey = reviveCost(checkthedie, needkey);
  setNumber(yourkeyneed, needkey);
  // Drops a press made before the offer opened, which would otherwise spend keys at once.
  selectkey = false;
  if (Playermuving* runner = Playermuving::player) runner->Enterdieinfart();
  showWidget(btnitemfly, false);
  show(panellost, false);
  DeleteAllSlider();
  co_await rr::Wait(0.001);

  for (int i = 0;; ++i) {
    // revive leaves selectkey true, and the check after the loop relies on that to skip the death
    // camera.
    if (selectkey && keys() >= needkey) {
      revive();
      co_await rr::Wait(1);
      break;
    }
    // Too few keys: with a cost of 8 and 5 owned, the press is cleared, the notice appears and the
    // countdown goes on.
    if (selectkey) {
      selectkey = false;
      showNorinnapkey();
    }
    if (rr::ui::Slider* bar = timerforkey.get()) bar->setValue(bar->value() - 1);
    if (i == kReviveSteps - 1) timeUp();
    if (i + 1 == kReviveSteps) {
      co_await rr::Wait(1);
      break;
    }
    co_await rr::Wait(0.001);
  }

  if (!selectkey)
    if (Perencamera* rig = Perencamera::managerscen) rig->StartRoutine(rig->delayfolowcameradie());
  alowcall = true;
  if (rr::ui::Slider* bar = timerforkey.get()) bar->setValue(kReviveSteps);
}

void UImanager::revive() {
  if (Soundmanager* sound = Soundmanager::soundmanager) sound->PlayAgain();
  if (getvan) StartRoutine(Delayvankey());
  alowcall = true;
  Playermuving* runner = Playermuving::player;
  if (runner) {
    runner->StartRoutine(runner->EffectWenHavaeItem());
    runner->OurtCut();
  }
  if (Makesupway* track = Makesupway::makemap) track->StartRoutine(track->MuvingbackAllemtyWenhaveitemVan(false));
  StartRoutine(playnowintheseleckey());
  if (Camerafolow* cam = Camerafolow::camfolowplayer) cam->Intanceectff();
  if (runner) runner->backtodie();
  {
    rr::WriteGroup group;
    // savekey takes a change, not a total: a cost of 2 is passed as -2. The inner block ends the
    // write group before the guard and the camera are touched.
    if (managerdata* d = data()) d->savekey(-needkey);
  }
  if (emty* guard = emty::emtyplayer) guard->ResutTranformemty();
  if (Perencamera* rig = Perencamera::managerscen) rig->height = 3;
}

// The offer ran out: the runner is reset, and the run ends on the score panel or, when a box was
// picked up on the way, on the box first.
void UImanager::timeUp() {
  if (goodCPU* volume = goodCPU::intance) volume->GetStartrotay(false);
  if (Camerafolow* cam = Camerafolow::camfolowplayer)
    if (auto* lens = cam->GetComponent<rr::Camera>()) lens->farClipPlane = 3;
  Playermuving* runner = Playermuving::player;
  if (runner) runner->OurtCut();
  if (!selectkey) {
    RunArchive::RunEnded(coinmuving);
    Playermuving::isplay = false;
    needkey = 0;
    checkthedie = 0;
    coinforuplv = 5000;
    if (runner) runner->StartRoutine(runner->playagain(0));
    if (!Manageritem::box) {
      if (!Playermuving::isplay) StartRoutine(playopenmenumainsocore());
    } else {
      rr::Time::setTimeScale(1);
      show(panelbox, true);
      openbox();
      Manageritem::box = false;
    }
  }
  if (!showthenewsocore) show(panelseleckey, false);
  show(BtnPause, false);
}

rr::Routine UImanager::Delayvankey() {
  getvan = false;
  co_await rr::Wait(3);
  getvan = true;
}

rr::Routine UImanager::playnowintheseleckey() {
  show(panelseleckey, false);
  if (Playermuving* runner = Playermuving::player) runner->playnowthehere();
  co_await rr::Wait(0.5);
}

// ---------------------------------------------------------------------------------------------
// Score panel and the new best

rr::Routine UImanager::playopenmenumainsocore() {
  if (!showthenewsocore) {
    Playermuving::isplay = false;
    show(panellost, true);
    Monotization::ShowAds();
    Monotization::ShowBannerAd();
    co_await rr::Wait(1);

    setNumber(yourcoinmuving, best());
    // The totals are passed by value because clearRunCounters zeroes the statics while the
    // count-up is still running.
    StartRoutine(delayforcoinmuving(coinmuving, coin));
    GetAllValueToPanelCoinLost();
    clearRunCounters();
    show(panelseleckey, false);
    co_await rr::Wait(1);
  } else {
    // This branch leaves the run counters alone: taptocontinuedinthenewsocore still needs them for
    // its own count-up before it clears them.
    Playermuving::isplay = false;
    if (Soundmanager* sound = Soundmanager::soundmanager) sound->PlaynewHighscore();
    show(newcoinmaxmung, true);
    LoaDingcharacterOnshowNewHideSocore();
    showthenewsocore = false;
    show(panelseleckey, false);
    co_await rr::Wait(1);
  }
  alowcall = true;
  showWidget(Playagainshowhide, true);
  show(notinapkey, false);
}

// Counts both figures up in 20 steps of 0.06 s, about 1.2 s. For 1234 the step is 61, so step 19
// shows 1159 and step 20 shows 1234; a value under 20 shows 0 until the last step.
rr::Routine UImanager::delayforcoinmuving(int value, int value1) {
  const int step = value / kCountUpSteps;
  const int step1 = value1 / kCountUpSteps;
  int shown = 0, shown1 = 0;
  for (int k = 1; k <= kCountUpSteps; ++k) {
    co_await rr::Wait(0.06);
    shown += step;
    shown1 += step1;
    // The last step lands on the exact figures that integer steps fall short of.
    setNumber(yourcoinmuvingnow, k == kCountUpSteps ? value : shown);
    setNumber(yourcoinnow, k == kCountUpSteps ? value1 : shown1);
  }
}

void UImanager::GetAllValueToPanelCoinLost() {
  setNumber(yourcoin, coins());
  setNumber(yourkeytxt, keys());
}

void UImanager::LoaDingcharacterOnshowNewHideSocore() {
  Playermuving::isplay = false;
  show(panelcoin, false);
  show(opennewHideSocore, true);
  if (rr::GameObject* list = Lischaracter.get())
    for (rr::Transform* child : list->transform().children()) showlisChaRacTer.emplace_back(&child->gameObject());
  const std::string selected = data() ? data()->Getnowcharacter() : std::string();
  for (const auto& figure : showlisChaRacTer)
    if (rr::GameObject* g = figure.get()) g->SetActive(g->name() == selected);
}

void UImanager::tabtabcontinued() { StartRoutine(taptocontinuedinthenewsocore()); }

rr::Routine UImanager::taptocontinuedinthenewsocore() {
  if (NewHighscore* view = NewHighscore::newhigh) view->backtotranform();
  show(panelcoin, true);
  show(opennewHideSocore, false);
  show(newcoinmaxmung, false);
  show(panellost, true);
  co_await rr::Wait(1);

  setNumber(yourcoinmuving, best());
  StartRoutine(delayforcoinmuving(coinmuving, coin));
  // The keys too: the panel would otherwise show the count of an older game over.
  GetAllValueToPanelCoinLost();
  clearRunCounters();
  show(panellost, true);
}

// ---------------------------------------------------------------------------------------------
// The mystery box

// The box's two buttons take taps only when a tap can do something: the box until it is opened,
// COLLECT from the moment the prize can be collected (an unopened box it opens).
static void setTappable(std::string_view button, bool on) {
  if (rr::GameObject* o = rr::GameObject::Find(button))
    if (auto* b = o->GetComponent<rr::ui::Button>()) b->setInteractable(on);
}

void UImanager::openbox() {
  boxPaid_ = false;
  boxOpened_ = false;
  ++boxShown_;
  show(panelbox, true);  // first: hidden buttons are not found
  // The hint to tap the box shows while it is shut; the prize line takes its place.
  showWidget(showtexbox, true);
  setTappable("btnopenbox", true);
  setTappable("btnclosebox", true);
  if (auto* box = GetComponent<rr::Animator>()) {
    box->setEnabled(true);
    box->SetBool("box", true);
  }
}

void UImanager::tabtothebox() {
  // One box, one prize. While the prize is shown before it can be collected, a tap on the box
  // cuts the wait short; after that the box takes no more taps. (The wait of 5 s before another
  // box may open only kept a box from opening twice; a new box opens at once.)
  if (boxOpened_) {
    if (!Closebox) collectable();
    return;
  }
  {
    boxOpened_ = true;
    setTappable("btnclosebox", false);
    alowopen = false;
    StartRoutine(DelayforOpen());
    if (auto* box = GetComponent<rr::Animator>()) {
      box->Play("mian");
      box->SetBool("open", true);
    }
    randumiteminthebox();
    show(showieffcts, true);
  }
  Closebox = false;
  StartRoutine(delayOpen());
}

void UImanager::collectable() {
  Closebox = true;
  setTappable("btnopenbox", false);
  setTappable("btnclosebox", true);
}

rr::Routine UImanager::DelayforOpen() {
  co_await rr::Wait(5);
  alowopen = true;
}

rr::Routine UImanager::delayOpen() {
  const int box = boxShown_;
  co_await rr::Wait(2);
  // Only for the box it was started for: a later box has its own wait.
  if (box == boxShown_ && boxOpened_) collectable();
}

void UImanager::randumiteminthebox() {
  const int roll = rr::Random::Range(0, 4);
  static constexpr std::string_view kPrize[] = {"Get 500 coin", "Get 1000 coin", "x3 skateboard", "x1 Key revival"};
  setText(yourrandumitembox, kPrize[roll]);
  if (managerdata* d = data()) {
    rr::WriteGroup group;
    switch (roll) {
      case 0: d->savecoin(500); break;
      case 1: d->savecoin(1000); break;
      case 2: d->savevan(3); break;
      default: d->savekey(1); break;
    }
    // A box from the shop is owed until its prize is paid, in the same commit.
    if (buyitemboxintheshop) d->SaveBoxesOwed(-1);
  }
  showBalances();
  showWidget(showtexbox, false);
  showWidget(yourrandumitembox, true);
  boxPaid_ = true;
}

void UImanager::tabtoclosebox() {
  // The box is paid for (in coins, or picked up in the run): collecting it unopened opens it
  // rather than throwing it away.
  if (!boxPaid_) {
    tabtothebox();
    return;
  }
  if (!Closebox) return;
  show(showieffcts, false);
  if (auto* box = GetComponent<rr::Animator>()) {
    box->SetBool("open", false);
    box->SetBool("box", false);
  }
  showWidget(yourrandumitembox, false);
  showWidget(showtexbox, false);
  if (auto* box = GetComponent<rr::Animator>()) box->setEnabled(false);
  show(panelbox, false);
  // A box from the run still has the score panel to follow; one bought in the shop only clears its
  // flag.
  if (!buyitemboxintheshop)
    StartRoutine(playopenmenumainsocore());
  else
    buyitemboxintheshop = false;
}

// ---------------------------------------------------------------------------------------------
// The power-up meters and the head start

void UImanager::showHoverboardMeter(bool visible) {
  showWidget(timeriteam, visible);
  show(panelslidervan, visible);
}

rr::Routine UImanager::delayslideritem(int value, std::string nameitem) {
  if (Manageritem::van) {
    // A board picked up while riding: the running meter ends quietly and a fresh one starts.
    // The new ride is on the board the pickup (or the tap) already took from stock.
    alowdelay = false;
    Manageritem::van = false;
    co_await rr::Wait(0.2);
    alowdelay = true;
    StartRoutine(delayslideritem(value, nameitem));
    if (Playermuving* runner = Playermuving::player) runner->remountvan();
    co_return;
  }

  Manageritem::van = true;
  const int length = PowerupOf(Powerup::Hoverboard).steps(0);
  showHoverboardMeter(true);
  rr::ui::Slider* meter = timeriteam.get();
  if (meter) {
    meter->setMaxValue(static_cast<float>(length));
    meter->setValue(0);
  }
  // A jetpack flight ends the ride too.
  for (int step = 0; step < length; ++step) {
    if ((meter = timeriteam.get())) meter->setValue(static_cast<float>(step + 1));
    co_await rr::Wait(0.1);
    if (!Manageritem::van || Manageritem::baylongcoin) break;
  }

  showHoverboardMeter(false);
  if (alowdelay)
    if (Playermuving* runner = Playermuving::player) runner->stopanimationitem("van", "van");
}

// The meters stop answering while the revive offer is up; the objects stay as they are.
void UImanager::DeleteAllSlider() {
  for (const PowerupKind& kind : Powerups())
    if (kind.meter)
      if (rr::ui::Slider* meter = (this->*kind.meter).get()) meter->setEnabled(false);
}

void UImanager::showitembuyflylong() {
  const int owned = headStarts();
  if (owned >= 1) {
    // The object shows whenever a head start is owned, but a button that Playdelay has disabled is
    // turned on here only once the runner is past z = 10.
    showWidget(btnitemfly, true);
    if (Playermuving* runner = Playermuving::player)
      if (runner->transform().position().z > 10) setButtonShown(btnitemfly, true);
  } else {
    showWidget(btnitemfly, false);
  }
  setNumber(CountItemFly, owned);
}

rr::Routine UImanager::timerforshowbtnitem() {
  co_await rr::Wait(3);
  showWidget(btnitemfly, false);
}

void UImanager::OnOpenFlyAgain() {
  if (headStarts() < 1) return;
  if (rr::GameObject* holder = panelshowitem.get())
    if (auto* anim = holder->GetComponent<rr::Animator>()) anim->SetBool("clic", false);
}

}  // namespace game
