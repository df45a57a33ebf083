#include "content/Thumbnails.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "content/BoardModels.h"
#include "content/CharacterModels.h"
#include "content/TrackTemplates.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/ThumbnailRenderer.h"
#include "platform/engine/ui/Image.h"
#include "runner/Playermuving.h"

namespace content {

namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'R', 'R', 'T', 'H', 'U', 'M', 'B', '1'};

struct ItemSubject {
  const char* key;
  TrackItem item;
};
constexpr ItemSubject kItems[] = {
    {"jetpack", TrackItem::Jetpack},          {"sneakers", TrackItem::Sneakers},
    {"magnet", TrackItem::Magnet},            {"doublecoins", TrackItem::DoubleCoins},
    {"hoverboard", TrackItem::Hoverboard},    {"mysterybox", TrackItem::MysteryBox},
    {"headstart", TrackItem::LongJetpack},    {"key", TrackItem::Key},
};

constexpr float kMysteryBoxLidCut = 0.25f;  // the box is 0.7 high about its centre

struct State {
  std::map<std::string, int, std::less<>> made;
  std::string dir;
  bool dirFailed = false;
  int drawn = 0;
};
State& state() {
  static State s;
  return s;
}

// Characters stand turned a little to their right and are seen from about their chest; boards lie
// as they do in the shop, deck up toward the lens; items turn as they do on the track.
rr::ThumbnailView characterView() { return {Thumbnails::kSize, 25, 6, 0.05f}; }
rr::ThumbnailView boardView() { return {Thumbnails::kSize, 35, 50, 0.05f}; }
rr::ThumbnailView itemView() { return {Thumbnails::kSize, 30, 15, 0.08f}; }

int characterIndex(std::string_view key) {
  for (int i = 0; i < game::Playermuving::kCharacters; ++i)
    if (key == game::Playermuving::kCharacterKeys[i]) return i;
  return -1;
}

// The model of `key` under the studio, and how it is seen; null for a key that names nothing.
rr::GameObject* buildSubject(std::string_view key, rr::GameObject& studio, rr::ThumbnailView& view) {
  if (const int c = characterIndex(key); c >= 0) {
    CharacterParts parts = BuildCharacter(studio, c);
    // The menu's pose: the rig's idle, settled.
    if (parts.rig)
      if (auto* animator = parts.model->GetComponent<rr::Animator>()) {
        parts.rig->Awake();
        parts.rig->Pose(*animator, 10.f);
      }
    view = characterView();
    return parts.model;
  }
  for (const char* board : kBoardNames)
    if (key == board) {
      rr::GameObject& holder = BuildBoardHolder(studio, "thumbnail_boards");
      view = boardView();
      return holder.FindChild(board);
    }
  // The box on its own screen: its body and its lid (the top face and the bow), drawn apart so
  // that the lid can fly off.
  for (const auto& [part, keep] : {std::pair{"mysterybox-body", rr::ThumbnailView::Keep::Below},
                                   std::pair{"mysterybox-lid", rr::ThumbnailView::Keep::Above}})
    if (key == part) {
      rr::GameObject& o = rr::GameObject::Create(part, &studio);
      o.AddComponent<rr::MeshRenderer>(ItemMesh(TrackItem::MysteryBox), rr::Material{});
      view = itemView();
      view.keep = keep;
      view.cutY = kMysteryBoxLidCut;
      return &o;
    }
  for (const ItemSubject& s : kItems)
    if (key == s.key) {
      rr::GameObject& o = rr::GameObject::Create(s.key, &studio);
      o.AddComponent<rr::MeshRenderer>(ItemMesh(s.item), rr::Material{});
      view = itemView();
      return &o;
    }
  return nullptr;
}

fs::path fileFor(std::string_view key, uint64_t fingerprint) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fingerprint));
  return fs::path(state().dir) / (std::string(key) + "-" + hex + ".rgba");
}

bool readKept(const fs::path& file, rr::Texture& out) {
  std::ifstream in(file, std::ios::binary);
  char magic[8];
  int32_t size[2];
  if (!in.read(magic, 8) || std::memcmp(magic, kMagic, 8) != 0) return false;
  if (!in.read(reinterpret_cast<char*>(size), sizeof size)) return false;
  if (size[0] != Thumbnails::kSize || size[1] != Thumbnails::kSize) return false;
  out.width = size[0], out.height = size[1], out.channels = 4;
  out.pixels.resize(size_t(out.width) * out.height * 4);
  return bool(in.read(reinterpret_cast<char*>(out.pixels.data()), std::streamsize(out.pixels.size()))) &&
         in.peek() == std::char_traits<char>::eof();
}

// Written beside and renamed into place, so a picture is whole or absent; older pictures of the
// same key (of a model since changed) go.
void keep(std::string_view key, const fs::path& file, const rr::Texture& t) {
  State& s = state();
  std::error_code ec;
  fs::create_directories(s.dir, ec);
  const fs::path part = file.string() + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    const int32_t size[2] = {t.width, t.height};
    out.write(kMagic, 8);
    out.write(reinterpret_cast<const char*>(size), sizeof size);
    out.write(reinterpret_cast<const char*>(t.pixels.data()), std::streamsize(t.pixels.size()));
    out.close();
    if (!out) ec = std::make_error_code(std::errc::io_error);
  }
  if (!ec) fs::rename(part, file, ec);
  if (ec) {
    fs::remove(part, ec);
    if (!s.dirFailed) rr::Log::Warning("Icons cannot be kept in " + s.dir + "; they are drawn again at each start");
    s.dirFailed = true;
    return;
  }
  // Only this key's own pictures: its name, a dash and sixteen hex digits ("mysterybox-…" is not
  // "mysterybox-lid-…").
  const std::string prefix = std::string(key) + "-";
  for (const auto& entry : fs::directory_iterator(s.dir, ec)) {
    const std::string stem = entry.path().stem().string();
    if (entry.path() != file && entry.path().extension() == ".rgba" && stem.size() == prefix.size() + 16 &&
        stem.rfind(prefix, 0) == 0 && stem.find_first_not_of("0123456789abcdef", prefix.size()) == std::string::npos)
      fs::remove(entry.path(), ec);
  }
}

rr::Texture picture(std::string_view key, const rr::GameObject& model, const rr::ThumbnailView& view) {
  State& s = state();
  rr::Texture t;
  if (s.dir.empty()) {
    ++s.drawn;
    return rr::ThumbnailRenderer::Render(model, view);
  }
  const fs::path file = fileFor(key, rr::ThumbnailRenderer::Fingerprint(model, view));
  if (readKept(file, t)) return t;
  ++s.drawn;
  t = rr::ThumbnailRenderer::Render(model, view);
  keep(key, file, t);
  return t;
}

}  // namespace

int Thumbnails::Of(std::string_view key) {
  State& s = state();
  if (auto it = s.made.find(key); it != s.made.end()) return it->second;
  // The model is built hidden, so none of its parts wakes (no rig runs, nothing joins the physics),
  // pictured, and thrown away.
  rr::GameObject& studio = rr::GameObject::Create("thumbnail_studio");
  studio.SetActive(false);
  rr::ThumbnailView view;
  const rr::GameObject* model = buildSubject(key, studio, view);
  int id = -1;
  if (model) id = rr::TextureRegistry::Add(picture(key, *model, view));
  else rr::Log::Warning("No icon for \"" + std::string(key) + "\"");
  rr::Engine::Destroy(&studio);
  s.made.emplace(std::string(key), id);
  return id;
}

void Thumbnails::ShowOn(rr::ui::Image& image, std::string_view key) {
  image.setTexture(Of(key), rr::Vec2(0, 1), rr::Vec2(1, 0));
}

void Thumbnails::SetCacheDir(std::string dir) {
  state().dir = std::move(dir);
  state().dirFailed = false;
}

int Thumbnails::drawn() { return state().drawn; }

void Thumbnails::Forget() {
  State& s = state();
  for (const auto& [key, id] : s.made)
    if (id >= 0) rr::TextureRegistry::Remove(id);
  s.made.clear();
}

}  // namespace content
