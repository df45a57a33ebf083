#include "ui/DefaultButton.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/KeyGestures.h"
#include "platform/engine/ui/UiSystem.h"
#include "ui/UImanager.h"

namespace game {

namespace {
// The screens drawn over others come first.
constexpr const char* kInOrder[] = {"btnresume", "btntapcontinue", "btnclosebox", "btnopenbox", "Playagainshowhide",
                                    "btnplay"};

// The buttons that close a panel, leave a screen or pause: of those a tap can reach, the one drawn
// on top is the one the back key presses.
constexpr std::string_view kBackButtons[] = {
    "HouseAdClose", "btnquitno", "btnpurchaseno", "btnpurchaseclose", "btnclosebox", "btnhidenotinapkey", "btnclosesetting", "btncloseearm",
    "btnclosesocial", "btncloseshare", "btnbuyvanclose", "btngotothemain", "btncloseshop", "btnresume", "BtnPause"};
// The cross-promotion panel's copies are numbered after the first.
constexpr std::string_view kCrossPromoClose = "CrossPromoClose";

bool isBackButton(std::string_view name) {
  for (std::string_view b : kBackButtons)
    if (name == b) return true;
  return name.substr(0, kCrossPromoClose.size()) == kCrossPromoClose;
}
}  // namespace

bool DefaultButton::PressBack() {
  const std::vector<rr::ui::UiSystem::Widget> shown = rr::ui::UiSystem::Widgets();
  for (auto w = shown.rbegin(); w != shown.rend(); ++w)
    if (isBackButton(w->name) && w->top == w->name) return rr::ui::PressByName(w->name);
  // Nothing to close: on the menu the back key would leave the game, so it asks first.
  UImanager* ui = UImanager::uimanager;
  rr::GameObject* menu = ui ? ui->panelmain.get() : nullptr;
  rr::GameObject* prompt = ui ? ui->panelquit.get() : nullptr;
  if (menu && menu->activeInHierarchy() && prompt) {
    prompt->SetActive(true);
    return true;
  }
  return false;
}

bool DefaultButton::PressShown() {
  for (const char* name : kInOrder) {
    const rr::GameObject* shown = rr::GameObject::Find(name);
    // A refused press does not end the search; the next name is tried.
    if (shown && shown->activeInHierarchy() && rr::ui::PressByName(name)) return true;
  }
  return false;
}

bool DefaultButton::PressShownInInputPhase() {
  for (const char* name : kInOrder) {
    if (!rr::ui::UiSystem::CanPress(name)) continue;
    rr::ui::UiSystem::PressInInputPhase(name);
    return true;
  }
  return false;
}

void DefaultButton::BindKeys() {
  rr::KeyGestures::SetButtonPresser([](std::string_view name) { return rr::ui::PressByName(name); });
  rr::KeyGestures::SetFocusPresser([] { return PressShown(); });
  rr::KeyGestures::SetBackPresser([] { return PressBack(); });
}

}  // namespace game
