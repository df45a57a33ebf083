#pragma once
// A player's session, played headless: the bot runs the runs, and between them (and now and then in
// one) the session player taps what is drawn the way a player would — PLAY, the shop and its rows,
// the heroes, the settings, a pause and its RESUME or HOME, a revive with keys, PLAY AGAIN or HOME,
// the mystery box, an advert's close. It keeps, hour by hour of the session: the interstitials
// shown, the longest stretch with nothing that takes input once the menu is up, the taps that
// changed nothing on screen, the purchases made and the coins banked per run.
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace rr::app {

class SessionPlayer : public Component {
 public:
  struct Hour {
    int runs = 0;
    int interstitials = 0;
    double longestWait = 0;  // seconds with nothing taking input
    int taps = 0;
    int deadTaps = 0;  // taps after which nothing on screen changed
    int purchases = 0;
    int64_t coinsBanked = 0;
    std::map<std::string, int> deadTapsByWidget;
  };

  // A session player kept across the scenes, acting on whatever is shown; `seed` picks its choices.
  static SessionPlayer& Start(uint64_t seed);
  static SessionPlayer* current();

  const std::vector<Hour>& hours() const { return hours_; }
  // The hours as a table (Markdown), with the goals below it.
  std::string Report() const;

  void Update() override;
  void OnDestroy() override;

 private:
  Hour& hour();
  void measure(float dt);
  void act();
  void actInRun();
  void actInShop();
  void actInHeroes();
  bool tap(const std::string& name);
  static bool tappable(const std::string& name);
  bool chance(double p);
  // What the player sees: the panels shown, the widgets that take taps and the words on screen.
  static std::string seen();

  std::mt19937_64 random_;
  std::vector<Hour> hours_;
  bool menuSeen_ = false;
  double wait_ = 0;
  double nextAct_ = 1;
  double nextPause_ = 40;
  double runTime_ = 0;   // real seconds of the run going on
  double attention_ = 0;  // when in the run the bot stops playing it
  bool inRun_ = false;
  int runStartCoins_ = 0;
  bool adShown_ = false;
  int shopSteps_ = 0;
  int coinsBefore_ = -1;
  // The tap waiting for its answer: what showed before it and when to look again.
  std::string pendingName_, pendingSeen_;
  double pendingAt_ = -1;
};

}  // namespace rr::app
