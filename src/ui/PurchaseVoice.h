#pragma once
// What the shops say about a purchase. A purchase that goes through is heard (the shop's sound), its
// balance is seen counting down to what is left, and the item that changed gives a little jump. A
// purchase the balance cannot pay says how many coins are missing and offers the free coins; one
// above kConfirmAbove coins asks first. One sheet over every screen carries the two questions.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Text.h"

namespace game {

class PurchaseVoice : public rr::Component {
 public:
  static constexpr int kConfirmAbove = 10000;
  static constexpr float kCountSeconds = 0.6f;  // the balance's count down to its new value
  static constexpr float kJumpSeconds = 0.35f;

  // The scene's voice, or nullptr.
  static PurchaseVoice* current();

  // Content: the sheet, its texts, and its two pairs of buttons.
  rr::Ref<rr::GameObject> sheet;
  rr::Ref<rr::ui::Text> title, line;
  rr::Ref<rr::GameObject> confirmButtons, shortButtons;

  // Runs `buy` at once, or, above kConfirmAbove coins, once the player says yes to buying `what`.
  static void Ask(int price, std::string_view what, std::function<void()> buy);
  // The balance cannot pay the price: the sheet says how many coins are missing.
  static void Short(int price, int balance);
  // A purchase went through: its sound, the balances counting down from `before` to their value now
  // (read from the texts as they were just set), and a jump of the item that changed.
  static void Paid(int before, std::vector<rr::ui::Text*> balances, rr::GameObject* changed);

  // The sheet's buttons.
  void Yes();
  void No();
  void FreeCoins();

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  struct Count {
    rr::Ref<rr::ui::Text> text;
    int from = 0, to = 0, shown = 0;
  };
  void show(bool confirm, const std::string& titleText, const std::string& lineText);
  void hide();

  std::function<void()> pending_;
  std::vector<Count> counts_;
  float countTime_ = 0;
  rr::Ref<rr::GameObject> jumping_;
  float jumpTime_ = 0;
};

}  // namespace game
