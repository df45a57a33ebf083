#pragma once
// The intro stretch seen from the menu: its trains stand until the run starts, then drive.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

class mapitro : public rr::Component {
 public:
  ~mapitro() override;

  static mapitro* instance;  // the scene's intro stretch

  // Content.
  rr::Ref<rr::GameObject> muvingship;      // the intro trains' holder
  rr::Ref<rr::GameObject> CSSidie;         // the idle scenery, hidden once the trains go
  rr::Ref<rr::GameObject> CSSrun;          // the running scenery
  rr::Ref<rr::GameObject> mapitroativer;   // the stretch itself

  void Awake() override;

  void Muvingship();
  void HidemapItro();
};

}  // namespace game
