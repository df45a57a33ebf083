#pragma once
// The run manager: the one controller of the game scene's interface. It owns the flow of play — the
// loading bar, the main menu, the start of a run, the HUD and the speed-up, the game over with its
// revive offer, the score panel, the mystery box — and the power-up meters of a run.
#include <string>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"

namespace game {

struct PowerupKind;

class UImanager : public rr::Component {
 public:
  ~UImanager() override;

  // --- The run's shared state (the runner writes the score; the input reads getvan) ---
  static UImanager* uimanager;  // the scene's run manager
  static int coinmuving;        // score of the current run, rewritten by the runner every frame
  static int coin;              // coins collected in the current run
  static bool getvan;           // a double tap may put the runner on a hoverboard
  static bool selectkey;        // the player pressed use-keys during the revive countdown
  static int coinforuplv;       // the score at which the game speeds up next

  // --- Content: the flow of play ---
  int frameRate = 60;
  rr::Ref<rr::GameObject> camerafolow;  // the camera rig; its animator plays the intro
  rr::Animator* amin = nullptr;
  rr::Ref<rr::GameObject> paneloading;
  rr::Ref<rr::ui::Slider> Ontheloading;  // 0 … 99
  rr::Ref<rr::GameObject> panelmain;
  rr::Ref<rr::GameObject> panelquit;  // asks before the game quits
  rr::Ref<rr::ui::Button> btnplay;
  rr::Ref<rr::GameObject> panelcoin;  // the HUD
  rr::Ref<rr::ui::Text> cointxt, coinmain, gettex, SHOW;
  rr::Ref<rr::ui::Text> ShowHighscor3D;
  rr::Ref<rr::ui::Text> showvan, showvan1, showcoin, showkey;
  rr::Ref<rr::ui::Text> yourkey;
  rr::Ref<rr::GameObject> UIHowToPlay;
  rr::Ref<rr::GameObject> BtnPause;
  rr::Ref<rr::ui::Button> Playagainshowhide;
  rr::Ref<rr::GameObject> showPlayeronlost;
  rr::Ref<rr::ui::Slider> timer;
  rr::Ref<rr::GameObject> shoppanel, showbuyvaninthemain, showsetting;

  // --- The flow's state ---
  bool calll = false;    // play-again may run
  bool alowcall = true;  // a game over may open the revive countdown
  float deltaTime = 0;   // smoothed frame time for the frame-rate text
  float cahe = 0;        // seconds since the engine's asset cache was last cleared
  static constexpr float kCacheClearSeconds = 60;

  // --- Content: game over, revive and score panels ---
  rr::Ref<rr::GameObject> panelseleckey;
  rr::Ref<rr::ui::Slider> timerforkey;  // counted down from 100
  rr::Ref<rr::ui::Text> yourkeyneed;
  rr::Ref<rr::GameObject> notinapkey;
  rr::Ref<rr::GameObject> panellost;
  rr::Ref<rr::ui::Text> showhighscoreinpanellost, yourcoinmuving, yourcoinmuvingnow, yourcoin, yourcoinnow,
      yourkeytxt, newsoccoretxt;
  rr::Ref<rr::GameObject> newcoinmaxmung;
  rr::Ref<rr::GameObject> opennewHideSocore;
  rr::Ref<rr::GameObject> Lischaracter;
  std::vector<rr::Ref<rr::GameObject>> showlisChaRacTer;

  int needkey = 0;        // keys the next revive costs
  int checkthedie = 0;    // deaths of this run that opened the revive countdown
  bool showthenewsocore = false;

  // --- Content: the mystery box ---
  rr::Ref<rr::GameObject> panelbox;
  rr::Ref<rr::GameObject> showieffcts;
  rr::Ref<rr::ui::Text> yourrandumitembox, showtexbox;
  bool alowopen = true;
  bool Closebox = true;
  bool buyitemboxintheshop = false;

  // --- Content: the power-up meters and the head-start button ---
  rr::Ref<rr::ui::Slider> timeriteam, timeriteamhut, timeriteamx2, timeriteamgiay, timeriteambay;
  rr::Ref<rr::GameObject> panelslidervan, panelsliderhut, panelsliderx2, panelslidergiay, panelsliderbay;
  bool alowdelay = true;  // the meter ends the ride on the runner when it runs out
  rr::Ref<rr::ui::Button> btnitemfly;
  rr::Ref<rr::ui::Text> CountItemFly;
  rr::Ref<rr::GameObject> panelshowitem;  // its animator has the bool "clic"

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

  // --- The flow of play ---
  void SetingInStart();
  void Again();
  rr::Routine Loadingonthestart();
  void awakemainmenu();
  // The balances on the menu's chips and the shop's header, as the store has them now (after a
  // purchase in either shop, or a prize).
  void showBalances();
  void play();
  rr::Routine Playdelay();
  void Geetcoin();
  void playAgain();
  rr::Routine playagain();
  void gotohome();
  void playAgainnnn();
  void MainMenuAdShw();
  void ShowCharacterLost(bool value);
  void Ontherchangetimer();

  // --- Game over, revive and score panels ---
  void Lost();
  rr::Routine delayforAgain();
  rr::Routine Delayvankey();
  rr::Routine playnowintheseleckey();
  rr::Routine playopenmenumainsocore();
  rr::Routine delayforcoinmuving(int value, int value1);
  void LoaDingcharacterOnshowNewHideSocore();
  rr::Routine taptocontinuedinthenewsocore();
  void ontheseleckey();
  void showNorinnapkey();
  void Hidenotinnapkey();
  void tabtabcontinued();
  void GetAllValueToPanelCoinLost();

  // --- The mystery box ---
  void openbox();
  void openOwedBox();
  void tabtothebox();
  void tabtoclosebox();
  void randumiteminthebox();
  rr::Routine DelayforOpen();
  rr::Routine delayOpen();

  // --- The power-up meters and the head start, as the run flow uses them ---
  // Runs the hoverboard ride for its 30 s (the arguments are the caller's and not needed: every
  // board lasts as long).
  rr::Routine delayslideritem(int value, std::string nameitem);
  void DeleteAllSlider();
  void showitembuyflylong();
  rr::Routine timerforshowbtnitem();
  void OnOpenFlyAgain();

  // --- The timed power-ups' meters (UImanagerMeters.cpp) ---
  static int valuex2;  // the magnet meter's shown value
  // Steps of 0.1 s a meter runs at an upgrade level: 10 s, and 3 s more a level.
  int Getvalueslider(int value);
  rr::Routine delayslideritemgiay(int value);
  rr::Routine delayslideritemhut(int value);
  rr::Routine delayslideritemx2(int value);
  rr::Routine delayslideritembay(int value);

  // --- The head start pressed during a run (UImanagerHeadStart.cpp) ---
  bool delayforgetitemfly = true;  // the head-start button may be pressed
  void ClicOnFly();
  rr::Routine GetFlyItem();

  // --- The shop, the main menu's board offer and the settings (UImanagerShop.cpp) ---
  static constexpr int kHoverboardPrice = 300;
  static constexpr int kMysteryBoxPrice = 500;
  static constexpr int kHeadStartPrice = 2000;
  static constexpr int kTopLevel = 6;  // the last upgrade level: nothing is sold beyond it
  rr::Ref<rr::GameObject> panel_main_shop, panel_Earm_Coin;
  rr::Ref<rr::ui::Text> txtkeyinshop, txtcoininshop, counHoverboard, showyouhaveHeadstar, showtextog_facebook;
  rr::Ref<rr::GameObject> imgjetpack, imgSuperSneakers, imgSuperMagnet, imgX2Coin;  // rows: "Slider", "txtseo"
  rr::Ref<rr::GameObject> imgHoverboard, MysteryBox, imgheadstart;
  rr::Ref<rr::ui::Slider> jetpackslider;  // the level bar of the row filled last
  rr::Ref<rr::ui::Text> gettx;            // the price text of the row filled last
  rr::Ref<rr::Animator> layoutamin;       // the row open now
  rr::Ref<rr::GameObject> notshowsound;   // shown while the sound is off
  rr::Ref<rr::ui::Text> showsown;

  void onpenshop();
  void onpenshopEarm();
  // The shop's coin and key balances, as the save has them now.
  void showShopBalances();
  void CloseShop();
  void loaditem();
  void loadatherimg(rr::GameObject* img, int valuelv, int valueprice);
  void BuyitemJetpack();
  void BuyitemSuperSneakers();
  void BuyitemSuperMagnet();
  void BuyitemX2();
  void ClicItemJetpack();
  void ClicItemSuperSneakers();
  void ClicItemSuperMagnet();
  void ClicItemX2();
  void OpenBigMenuHoverboard();
  void OpenBigMenuMysteryBox();
  void OpenBigMenuHeadstart();
  void setanimation(rr::GameObject* animation);
  void ClicBuyHoverboardInShop();
  void ClicBuyMysteryBox();
  void ClicBuyHesdstart();
  void openbuyvan();
  void closebuyvan();
  void clicthebtnbuyvan();
  void cliconthesetting();
  void LoadDataSound();
  void changesound();
  void closeonthesetting();
  void ExitGame();

 private:
  void loadingStep(int i);
  void resetRunUi();
  void closeShopAndHeadStart();
  void showHoverboardMeter(bool visible);
  void setMetersShown(bool visible);
  void showHud();
  void showFrameRate();
  void showPace();
  void clearCacheNow();
  void clearWhatOutlivesTheScene();
  void speedUp();
  void revive();
  void timeUp();
  void bankRun();
  void clearRunCounters();
  void showBest(rr::ui::Text* text) const;
  // The meter of a timed power-up picked up on the track: sneakers, magnet, double coins.
  rr::Routine runMeter(const PowerupKind& kind);

  // The box on the panel has drawn and paid its prize.
  bool boxPaid_ = false;
  bool boxOpened_ = false;  // this box has been opened: it opens once
  int boxShown_ = 0;        // boxes shown so far
  void collectable();       // the box's prize can be collected now
  // Coins of this run already in the balance: a revived run is banked again at its next game over,
  // and only the coins gathered since then may be added.
  static int coinbanked;

  // What the HUD shows now, so that a text is rewritten only when its value changes.
  int shownScore_ = -1, shownCoins_ = -1, shownGap_ = -1, shownFps_ = -1;
};

}  // namespace game
