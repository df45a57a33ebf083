#include "platform/engine/TextureRegistry.h"

#include <algorithm>
#include <memory>

namespace rr {
namespace {
std::vector<std::unique_ptr<Texture>>& textures() {
  static std::vector<std::unique_ptr<Texture>> t;
  return t;
}
// The last version each slot held: a texture added into a freed slot goes on from it, so that
// whoever keeps the old pixels by id and version (the renderer) sees a change.
std::vector<uint32_t>& lastVersions() {
  static std::vector<uint32_t> v;
  return v;
}
}  // namespace

int TextureRegistry::Add(Texture texture) {
  auto& t = textures();
  auto& versions = lastVersions();
  for (size_t i = 0; i < t.size(); ++i)
    if (!t[i]) {
      texture.version = std::max(texture.version, versions[i] + 1);
      versions[i] = texture.version;
      t[i] = std::make_unique<Texture>(std::move(texture));
      return static_cast<int>(i);
    }
  versions.push_back(texture.version);
  t.push_back(std::make_unique<Texture>(std::move(texture)));
  return static_cast<int>(t.size() - 1);
}

Texture* TextureRegistry::Get(int id) {
  auto& t = textures();
  return id >= 0 && static_cast<size_t>(id) < t.size() ? t[id].get() : nullptr;
}

void TextureRegistry::Update(int id, Texture texture) {
  if (Texture* old = Get(id)) {
    const uint32_t version = old->version + 1;
    *old = std::move(texture);
    old->version = version;
    lastVersions()[static_cast<size_t>(id)] = version;
  }
}

void TextureRegistry::Remove(int id) {
  auto& t = textures();
  if (id < 0 || static_cast<size_t>(id) >= t.size() || !t[id]) return;
  uint32_t& last = lastVersions()[static_cast<size_t>(id)];
  last = std::max(last, t[id]->version);  // its owner may have counted the version up itself
  t[id].reset();
}

int TextureRegistry::count() {
  int n = 0;
  for (auto& p : textures()) n += p ? 1 : 0;
  return n;
}

}  // namespace rr
