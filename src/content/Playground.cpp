/*
 * Creates eight tagged markers under one root and registers a dump that lists their positions and
 * hop counts. The dump searches by tag when it is taken, so it reports the objects present then.
 */
#include "content/Playground.h"

#include <string>

#include <nlohmann/json.hpp>

#include "content/PlaygroundMarker.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/StateDump.h"

namespace content {

void BuildPlayground() {
  rr::GameObject& root = rr::GameObject::Create("playground");
  for (int i = 0; i < 8; ++i) {
    rr::GameObject& marker = rr::GameObject::Create("marker" + std::to_string(i), &root);
    marker.setTag("marker");
    marker.AddComponent<PlaygroundMarker>();
  }
  rr::StateDump::Register("playground", [] {
    nlohmann::json markers = nlohmann::json::array();
    for (rr::GameObject* o : rr::GameObject::All()) {
      // Whatever carries this tag must have a PlaygroundMarker too, since its hop count is read
      // straight from it.
      if (!o->CompareTag("marker")) continue;
      const rr::Vec3 p = o->transform().position();
      markers.push_back({{"name", o->name()}, {"x", p.x}, {"y", p.y}, {"z", p.z},
                         {"hops", o->GetComponent<PlaygroundMarker>()->hops()}});
    }
    return markers;
  });
}

}  // namespace content
