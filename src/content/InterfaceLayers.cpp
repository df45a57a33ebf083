#include "content/InterfaceLayers.h"

#include "platform/engine/Transform.h"

namespace content {

void InterfaceLayers::Start() {
  rr::Transform& canvas = transform();
  for (const auto& screen : onTop)
    if (rr::GameObject* s = screen.get()) {
      // Taken off and put back, a child goes to the end of the drawing order.
      s->transform().SetParent(nullptr, false);
      s->transform().SetParent(&canvas, false);
    }
}

}  // namespace content
