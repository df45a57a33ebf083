#pragma once
// A template object: a named builder that content defines once and the game copies with
// Instantiate. Every copy is built fresh by the builder, then placed.
#include <functional>
#include <string>

#include "platform/engine/Math.h"

namespace rr {

class GameObject;

struct Prefab {
  std::string name;
  std::function<void(GameObject&)> build;

  explicit operator bool() const { return static_cast<bool>(build); }
};

// A copy of the template at a world position and rotation, under `parent` if given. Its
// components wake up together once the whole copy is built.
GameObject& Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                        GameObject* parent = nullptr);
GameObject& Instantiate(const Prefab& prefab, GameObject* parent = nullptr);

}  // namespace rr
