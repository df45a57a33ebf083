/*
 * Owns the textures in a shared list of slots, where a texture's id is its slot index. Removing
 * one empties its slot without shifting the others, so their ids stay valid, and Add fills the
 * first empty slot before growing the list. An id can therefore come to mean another texture after
 * a removal.
 */
#include "platform/engine/TextureRegistry.h"

#include <memory>

namespace rr {
namespace {
std::vector<std::unique_ptr<Texture>>& textures() {
  static std::vector<std::unique_ptr<Texture>> t;
  return t;
}
}  // namespace

int TextureRegistry::Add(Texture texture) {
  auto& t = textures();
  for (size_t i = 0; i < t.size(); ++i)
    if (!t[i]) {
      t[i] = std::make_unique<Texture>(std::move(texture));
      return static_cast<int>(i);
    }
  t.push_back(std::make_unique<Texture>(std::move(texture)));
  return static_cast<int>(t.size() - 1);
}

Texture* TextureRegistry::Get(int id) {
  auto& t = textures();
  return id >= 0 && static_cast<size_t>(id) < t.size() ? t[id].get() : nullptr;
}

void TextureRegistry::Update(int id, Texture texture) {
  if (Texture* old = Get(id)) {
    // Read before the assignment overwrites it, so the count goes on from the old texture: version
    // 3 becomes 4, whatever the new one carries.
    const uint32_t version = old->version + 1;
    *old = std::move(texture);
    old->version = version;
  }
}

void TextureRegistry::Remove(int id) {
  auto& t = textures();
  if (id >= 0 && static_cast<size_t>(id) < t.size()) t[id].reset();
}

int TextureRegistry::count() {
  int n = 0;
  for (auto& p : textures()) n += p ? 1 : 0;
  return n;
}

}  // namespace rr
