#include "ui/DefaultButton.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/KeyGestures.h"
#include "platform/engine/ui/UiSystem.h"

namespace game {

namespace {
// The screens drawn over others come first.
constexpr const char* kInOrder[] = {"btnresume", "btntapcontinue", "btnclosebox", "btnopenbox", "Playagainshowhide",
                                    "btnplay"};
}  // namespace

bool DefaultButton::PressShown() {
  for (const char* name : kInOrder) {
    const rr::GameObject* shown = rr::GameObject::Find(name);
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
}

}  // namespace game
