#pragma once
// The shop's free-coins tab: the button of the one-time log-in reward (paid by fb), app links that
// pay their coins when followed, the watch-a-video button, the reward banner and the coin and key
// counters. Every action first runs the connectivity test; offline, the notice plays.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace game {

class BuyADS : public rr::Component {
 public:
  static BuyADS* Instance;  // set at creation

  // --- Content ---
  rr::Ref<rr::ui::Button> showbtn;              // offers the log-in reward
  rr::Ref<rr::GameObject> showbtnss;            // the online action buttons
  rr::Ref<rr::GameObject> showbtnssnotinternet; // shown for the offline case
  rr::Ref<rr::Animator> aminnotinternet;        // the offline notice
  rr::Ref<rr::Animator> amin;                   // the reward banner
  rr::Ref<rr::ui::Text> Information;            // the banner's text
  rr::Ref<rr::ui::Text> GetEarm;                // status of the log-in reward
  rr::Ref<rr::GameObject> showinfor;            // information box of delayforcoloe
  rr::Ref<rr::ui::Text> textkey;                // key counter
  rr::Ref<rr::ui::Text> texcoin;                // coin counter
  rr::Ref<rr::GameObject> shopearm;             // the free-coins tab
  std::vector<rr::Ref<rr::GameObject>> lisapp;  // the app-link entries
  // The promoted apps: store links and icons.
  std::string UrlApp1, UrlApp2, UrlApp3, UrlApp4, UrlApp5;
  rr::Ref<rr::ui::Image> app1, app2, app3, app4, app5, mainimage;

  // --- State ---
  std::optional<std::string> valuecoin;  // the coin label of the link about to be followed
  bool continuedjumptolink = true;       // the next online link request opens its link
  bool alow = true;                      // no reward banner is running

  ~BuyADS() override;
  void Awake() override;
  void OnDisable() override;

  // --- The tab's controls ---
  void GetLisGame();
  void WhatFBlog();
  void Getvaluue(const rr::ui::Text& value);
  void jumptolink(std::string Geturl);
  void Earm_tovide();
  void StartAnimation(std::string value);
  rr::Routine StartAnimationdelay(std::string value);
  void StartAddcoinToLogFacebook(std::string value);
  void Showtxt(bool alowed);
  void showText();
  rr::Routine delayforcoloe();
  void Showbtn() {}
  void Openshow() {}

  // A coin label as a whole number of coins: decimal digits only (spaces around allowed), within
  // 32 bits. Anything else is no amount.
  static std::optional<int> CoinAmount(const std::string& label);

 private:
  rr::Routine LinkRoutine(std::string url);
  rr::Routine LinkReward();
  rr::Routine VideoCheck();
  rr::Routine AnimationCheck(std::string value);
  void refreshCounters();
};

}  // namespace game
