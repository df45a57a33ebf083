/*
 * Parses a frame load from disk into a Load, front to back in the order the fields lie in the
 * file. Reads go through one Reader whose ok flag, once false, stays false and turns later reads
 * into no-ops. ReadLoad can therefore run on through its loops and judge the whole result once at
 * the end.
 */
#include "LoadFile.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace floorbench {

namespace {

// Counts above these are a damaged file, not a frame.
constexpr int32_t kMaxCount = 1 << 24;

struct Reader {
  std::FILE* f;
  bool ok = true;
  void get(void* p, size_t n) { ok = ok && std::fread(p, 1, n, f) == n; }
  // A negative or too large count fails the read and comes back as 0, so the resize or loop that
  // uses it does nothing.
  int32_t count() {
    int32_t v = 0;
    get(&v, sizeof v);
    if (v < 0 || v > kMaxCount) ok = false;
    return ok ? v : 0;
  }
  template <typename T>
  void array(std::vector<T>& v, size_t n) {
    v.resize(n);
    if (n) get(v.data(), n * sizeof(T));
  }
};

}  // namespace

bool ReadLoad(const std::string& path, Load& out, std::string& error) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) {
    error = "cannot open " + path;
    return false;
  }
  Reader r{file.get()};
  char magic[8];
  r.get(magic, sizeof magic);
  if (!r.ok || std::memcmp(magic, "RRLOAD1\n", 8) != 0) {
    error = path + " is not a frame load";
    return false;
  }
  // Reset only once the magic matches: an unopened or foreign file leaves out as the caller passed
  // it.
  out = Load{};
  out.width = r.count();
  out.height = r.count();
  out.scene = r.count() != 0;
  r.get(out.view, sizeof out.view);
  r.get(out.projection, sizeof out.projection);
  out.meshes.resize(static_cast<size_t>(r.count()));
  for (LoadMesh& m : out.meshes) {
    const size_t vertices = static_cast<size_t>(r.count());
    m.positions.resize(vertices * 3);
    m.colors.resize(vertices);
    for (size_t i = 0; i < vertices && r.ok; ++i) {
      r.get(&m.positions[i * 3], 3 * sizeof(float));
      r.get(&m.colors[i], sizeof(uint32_t));
    }
    r.array(m.indices, static_cast<size_t>(r.count()));
    // With 4 vertices, index 3 passes and index 4 fails the load.
    for (uint32_t index : m.indices)
      if (index >= vertices) r.ok = false;
  }
  out.batches.resize(static_cast<size_t>(r.count()));
  for (LoadBatch& b : out.batches) {
    b.mesh = r.count();
    b.seeThrough = r.count() != 0;
    r.array(b.instances, static_cast<size_t>(r.count()) * 20);
    // count() never returns a negative, so only the upper bound needs checking.
    if (b.mesh >= static_cast<int32_t>(out.meshes.size())) r.ok = false;
  }
  out.quads.resize(static_cast<size_t>(r.count()));
  for (LoadQuad& q : out.quads) {
    r.get(q.rect, sizeof q.rect);
    r.get(q.clip, sizeof q.clip);
    r.get(q.color, sizeof q.color);
    q.blended = r.count() != 0;
  }
  if (!r.ok || out.width <= 0 || out.height <= 0) {
    error = path + " is short or damaged";
    return false;
  }
  return true;
}

}  // namespace floorbench
