/*
 * Decides for each visibility listener whether its object is in view and calls a hook only when
 * that differs from the answer of the pass before. Run walks the engine's listener list and asks
 * seenBy, which goes from the object's own renderers to those of its children and then to its bare
 * position. IsVisible asks the same question but leaves the remembered answers alone. The scratch
 * list is shared by all calls, which works because seenBy is done with it before a hook runs.
 */
#include "platform/engine/Culling.h"

#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/ViewVolume.h"

namespace rr {
namespace {

// What the last pass saw, by the component's handle slot (slots are reused, so the generation
// tells a new component from the one that had the slot before).
struct Seen {
  uint32_t generation = 0;
  bool visible = false;
};

struct CullingState {
  std::vector<Seen> seen;
  std::vector<MeshRenderer*> scratch;
};

CullingState& state() {
  static CullingState s;
  return s;
}

bool rendererSeen(const ViewVolume& volume, const MeshRenderer& r) {
  return r.isActiveAndEnabled() && volume.Sees(r.worldBounds(), r.gameObject().layer());
}

bool seenBy(const ViewVolume& volume, const GameObject& object) {
  if (!object.activeInHierarchy()) return false;
  bool hasRenderer = false;
  for (Component* c : object.components())
    if (auto* r = dynamic_cast<MeshRenderer*>(c); r && r->alive()) {
      hasRenderer = true;
      if (rendererSeen(volume, *r)) return true;
    }
  if (hasRenderer) return false;
  auto& children = state().scratch;
  children.clear();
  object.GetComponentsInChildren<MeshRenderer>(children);
  if (!children.empty()) {
    for (MeshRenderer* r : children)
      if (rendererSeen(volume, *r)) return true;
    return false;
  }
  return volume.Sees(object.transform().position(), object.layer());
}

}  // namespace

void Culling::Install() { Engine::AddFrameEndSystem([] { Run(); }); }

// After this a listener in view hears OnBecameVisible again, while one out of view hears nothing.
void Culling::Reset() { state().seen.clear(); }

bool Culling::IsVisible(const GameObject& object) {
  const Camera* camera = Camera::main();
  if (!camera) return false;
  return seenBy(ViewVolume(*camera), object);
}

void Culling::Run() {
  CullingState& s = state();
  const Camera* camera = Camera::main();
  const ViewVolume volume = camera ? ViewVolume(*camera) : ViewVolume();
  const auto& listeners = Engine::visibilityListeners();
  // Index loop: a hook may add components (and so listeners).
  for (size_t i = 0; i < listeners.size(); ++i) {
    Component* c = listeners[i];
    if (!c || !c->alive() || c->destroyPending()) continue;
    const uint32_t slot = c->handleSlot();
    // Grows by half more than needed, so that rising slots don't resize each time: slot 100 gives
    // 151 entries.
    if (slot >= s.seen.size()) s.seen.resize(slot + 1 + slot / 2);
    Seen& entry = s.seen[slot];
    if (entry.generation != c->handleGeneration()) entry = {c->handleGeneration(), false};
    // Without a camera nothing is seen, so whatever was visible before is told that it left.
    const bool now = camera && seenBy(volume, c->gameObject());
    if (now == entry.visible) continue;
    entry.visible = now;
    if (now) c->OnBecameVisible();
    else c->OnBecameInvisible();
  }
}

}  // namespace rr
