/*
 * Builds a copy of a prefab between BeginConstruction and EndConstruction, so the root and
 * whatever the builder adds exist before the bracket closes.
 */
#include "platform/engine/Prefab.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace rr {

GameObject& Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, GameObject* parent) {
  Engine::BeginConstruction();
  GameObject& root = GameObject::Create(prefab.name, parent);
  if (prefab.build) prefab.build(root);
  // Set after the builder has run, so this placement replaces one the builder gave the root.
  root.transform().SetPositionAndRotation(position, rotation);
  Engine::EndConstruction();
  return root;
}

GameObject& Instantiate(const Prefab& prefab, GameObject* parent) {
  Engine::BeginConstruction();
  GameObject& root = GameObject::Create(prefab.name, parent);
  if (prefab.build) prefab.build(root);
  Engine::EndConstruction();
  return root;
}

}  // namespace rr
