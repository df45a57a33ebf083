#pragma once
// Base of the toolkit's components: keeps the toolkit's picture of the tree current. Showing,
// hiding, adding or removing a widget tells the toolkit to lay the tree out again.
#include "platform/engine/Component.h"

namespace rr::ui {

class UiComponent : public Component {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace rr::ui
