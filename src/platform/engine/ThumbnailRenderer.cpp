/*
 * A small software rasteriser that turns an object tree into a square RGBA picture. Render
 * collects the visible meshes, measures them in the turned view, draws them into an oversized
 * canvas with a depth buffer, then averages that down to the asked size. Opaque parts go first and
 * transparent ones second, because only opaque pixels write depth. Fingerprint walks the same
 * collected parts and hashes them with the view and light, so an input added to one belongs in the
 * other too.
 */
#include "platform/engine/ThumbnailRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/engine/GameObject.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/RenderSettings.h"

namespace rr {

namespace {

// Canvas pixels per picture pixel along each side: a 128 picture is drawn at 256, so each result
// averages 4 samples.
constexpr int kSupersample = 2;

struct Part {
  const Mesh* mesh;
  Mat4 world;
  Material material;
};

// The renderers shown under `o`: its children count only while they are active themselves.
void collect(const GameObject& o, std::vector<Part>& out) {
  for (const Component* c : o.components())
    if (const auto* r = dynamic_cast<const MeshRenderer*>(c); r && r->enabled())
      if (const Mesh* m = Mesh::Get(r->mesh)) out.push_back({m, o.transform().localToWorld(), r->material});
  // An inactive child drops its whole subtree, since the walk never enters it.
  for (const Transform* child : o.transform().children())
    if (child->gameObject().activeSelf()) collect(child->gameObject(), out);
}

// World to the picture's space: x right, y up, z toward the viewer.
Mat3 viewRotation(const ThumbnailView& v) {
  const float yaw = glm::radians(v.yaw), pitch = glm::radians(v.pitch);
  const Mat3 aboutY(Vec3(std::cos(yaw), 0, -std::sin(yaw)), Vec3(0, 1, 0), Vec3(std::sin(yaw), 0, std::cos(yaw)));
  const Mat3 aboutX(Vec3(1, 0, 0), Vec3(0, std::cos(pitch), std::sin(pitch)), Vec3(0, -std::sin(pitch), std::cos(pitch)));
  // The yaw is applied first, then the pitch about the viewer's x axis. At pitch 90 the world's up
  // turns to +z, toward the viewer, so the model is seen from above.
  return aboutX * aboutY;
}

struct Canvas {
  int n = 0;
  std::vector<float> depth;
  std::vector<Vec4> colour;  // premultiplied
};

// Twice the signed area of a, b, p; the sign tells which side of the line from a to b the point
// lies on.
float edge(const Vec2& a, const Vec2& b, const Vec2& p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

void fill(Canvas& c, const Vec3 (&v)[3], const Vec4& rgba, bool blend) {
  const Vec2 a(v[0]), b(v[1]), d(v[2]);
  const float area = edge(a, b, d);
  if (std::abs(area) < 1e-8f) return;
  const int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, d.x}))));
  const int x1 = std::min(c.n - 1, int(std::ceil(std::max({a.x, b.x, d.x}))));
  const int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, d.y}))));
  const int y1 = std::min(c.n - 1, int(std::ceil(std::max({a.y, b.y, d.y}))));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const Vec2 p(x + 0.5f, y + 0.5f);
      // Dividing by the signed area makes the inside weights positive for either winding, so faces
      // are drawn from both sides. The three weights sum to 1, which lets them interpolate z.
      const float w0 = edge(b, d, p) / area, w1 = edge(d, a, p) / area, w2 = edge(a, b, p) / area;
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      const float z = w0 * v[0].z + w1 * v[1].z + w2 * v[2].z;
      const size_t at = size_t(y) * c.n + x;
      // Larger z is nearer the viewer, so a sample must exceed the stored depth to show.
      if (z <= c.depth[at]) continue;
      if (blend) {
        // Premultiplied "over" blending: alpha 0.5 gives 0.5 over a clear pixel and 0.5 + 1 * 0.5
        // = 1 over an opaque one. Depth stays as it was, so a transparent face never hides a later
        // one.
        c.colour[at] = Vec4(Vec3(rgba) * rgba.a, rgba.a) + c.colour[at] * (1 - rgba.a);
      } else {
        c.depth[at] = z;
        c.colour[at] = Vec4(Vec3(rgba), 1);
      }
    }
}

// The colour a face takes: the mesh's and the material's, lit as the renderer lights it.
Vec4 shade(const Vec4& albedo, const Vec3& normal, const Material& m) {
  const RenderSettings& rs = RenderSettings::current();
  // The sun direction is the way the light travels, hence the minus; faces turned away get only
  // ambient light and emission.
  const float sun = std::max(glm::dot(normal, -rs.sunDirection), 0.f);
  const Vec3 lit = Vec3(albedo) * (rs.ambientColor + rs.sunColor * sun) + m.emission;
  return Vec4(glm::clamp(lit, Vec3(0), Vec3(1)), albedo.a);
}

bool kept(const ThumbnailView& view, const Vec3 (&world)[3]) {
  if (view.keep == ThumbnailView::Keep::All) return true;
  // The mean height is taken in world space, before the view turns the model. A triangle exactly
  // at the cut counts as Below, so each one lands in just one of the two pictures.
  const bool above = (world[0].y + world[1].y + world[2].y) / 3 > view.cutY;
  return above == (view.keep == ThumbnailView::Keep::Above);
}

void draw(Canvas& c, const std::vector<Part>& parts, const ThumbnailView& shown, const Mat3& view, const Vec3& centre,
          float scale, bool see) {
  const float half = c.n * 0.5f;
  for (const Part& part : parts) {
    if (part.material.transparent() != see) continue;
    // The inverse transpose keeps normals perpendicular to their surfaces under uneven scaling.
    const Mat3 normals = glm::transpose(glm::inverse(Mat3(part.world)));
    const Mesh& m = *part.mesh;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      Vec3 world[3], v[3];
      Vec3 n(0);
      Vec4 albedo(0);
      for (int k = 0; k < 3; ++k) {
        const MeshVertex& mv = m.vertices[m.indices[i + k]];
        world[k] = Vec3(part.world * Vec4(mv.position, 1));
        const Vec3 p = view * (world[k] - centre);
        // Canvas rows run downward while the view's y runs up, so y is subtracted; z is left
        // unscaled because it is only compared.
        v[k] = Vec3(half + p.x * scale, half - p.y * scale, p.z);
        n += normals * mv.normal;
        albedo += Mesh::UnpackColor(mv.color);
      }
      if (!kept(shown, world)) continue;
      // Corner normals that cancel out leave no direction to normalise, so the face is skipped.
      if (glm::length(n) < 1e-6f) continue;
      fill(c, v, shade(albedo / 3.f * part.material.color, glm::normalize(n), part.material), see);
    }
  }
}

// Folds the value in byte by byte, so the order of the calls matters. T must be trivially copyable
// and free of padding, whose bytes could differ between equal values.
template <typename T>
void mix(uint64_t& h, const T& value) {
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
}

}  // namespace

Texture ThumbnailRenderer::Render(const GameObject& root, const ThumbnailView& view) {
  Texture out;
  out.width = out.height = std::max(1, view.size);
  out.channels = 4;
  out.pixels.assign(size_t(out.width) * out.height * 4, 0);
  std::vector<Part> parts;
  collect(root, parts);
  const Mat3 rotation = viewRotation(view);

  Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  // Measures every vertex, including those that `keep` will cut away, so that Above and Below
  // pictures share one scale and centre.
  for (const Part& part : parts)
    for (const MeshVertex& mv : part.mesh->vertices) {
      const Vec3 p = rotation * Vec3(part.world * Vec4(mv.position, 1));
      lo = glm::min(lo, p), hi = glm::max(hi, p);
    }
  // Parts without vertices leave lo above hi, and the picture stays clear.
  if (parts.empty() || lo.x > hi.x) return out;

  Canvas c;
  c.n = out.width * kSupersample;
  c.depth.assign(size_t(c.n) * c.n, -std::numeric_limits<float>::max());
  c.colour.assign(size_t(c.n) * c.n, Vec4(0));
  const Vec3 mid = (lo + hi) * 0.5f;
  const float extent = std::max({hi.x - lo.x, hi.y - lo.y, 1e-4f});
  // With a canvas of 256, a margin of 0.06 and an extent of 2, this is 256 * 0.88 / 2 = 112.64
  // canvas pixels per unit. The margin's cap leaves at least a tenth of the side for the model.
  const float scale = c.n * (1 - 2 * std::clamp(view.margin, 0.f, 0.45f)) / extent;
  // The centre goes back into the world, where the parts are placed before they are turned.
  const Vec3 centre = glm::transpose(rotation) * Vec3(mid.x, mid.y, 0);
  draw(c, parts, view, rotation, centre, scale, false);
  draw(c, parts, view, rotation, centre, scale, true);

  // Down to the picture's size, each pixel the mean of its block; colours are kept premultiplied
  // while they are averaged, so the edges fade to clear instead of to black.
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      Vec4 sum(0);
      for (int sy = 0; sy < kSupersample; ++sy)
        for (int sx = 0; sx < kSupersample; ++sx)
          sum += c.colour[size_t(y * kSupersample + sy) * c.n + x * kSupersample + sx];
      sum /= float(kSupersample * kSupersample);
      uint8_t* px = &out.pixels[(size_t(y) * out.width + x) * 4];
      // Undoes the premultiplication. One opaque white sample among four averages to 0.25 in every
      // channel, which gives white at alpha 64.
      const Vec3 rgb = sum.a > 0 ? Vec3(sum) / sum.a : Vec3(0);
      for (int k = 0; k < 3; ++k) px[k] = uint8_t(std::lround(std::clamp(rgb[k], 0.f, 1.f) * 255));
      px[3] = uint8_t(std::lround(std::clamp(sum.a, 0.f, 1.f) * 255));
    }
  return out;
}

uint64_t ThumbnailRenderer::Fingerprint(const GameObject& root, const ThumbnailView& view) {
  uint64_t h = 1469598103934665603ull;
  mix(h, view.size), mix(h, view.yaw), mix(h, view.pitch), mix(h, view.margin), mix(h, view.keep), mix(h, view.cutY);
  const RenderSettings& rs = RenderSettings::current();
  mix(h, rs.sunDirection), mix(h, rs.sunColor), mix(h, rs.ambientColor);
  std::vector<Part> parts;
  collect(root, parts);
  for (const Part& part : parts) {
    mix(h, part.world), mix(h, part.material.color), mix(h, part.material.emission);
    for (const MeshVertex& v : part.mesh->vertices) mix(h, v.position), mix(h, v.normal), mix(h, v.color);
    for (uint32_t i : part.mesh->indices) mix(h, i);
  }
  return h;
}

}  // namespace rr
