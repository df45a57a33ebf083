#pragma once
// The frame load that `railrush --bench-render N --bench-load-out FILE` writes and rr_floor replays.
// Little-endian, 32-bit fields, in this order:
//   "RRLOAD1\n"                                  8 bytes
//   width, height, scene (0/1)                   int32 × 3
//   view, projection                             float × 16 each, column-major
//   mesh count; per mesh:
//     vertex count; per vertex: position float × 3, colour RGBA8 (red in the lowest byte)
//     index count; indices uint32
//   batch count; per batch (in drawing order):
//     mesh (index into the meshes above), see-through (0/1), instance count;
//     per instance: model float × 16, colour float × 4
//   quad count; per UI quad (in drawing order):
//     rect (min xy, max xy), clip (min xy, max xy), colour RGBA, all floats; blended (0/1) int32
#include <cstdint>
#include <string>
#include <vector>

namespace floorbench {

struct LoadMesh {
  std::vector<float> positions;  // xyz per vertex
  std::vector<uint32_t> colors;  // RGBA8 per vertex
  std::vector<uint32_t> indices;
};

struct LoadBatch {
  int32_t mesh = 0;
  bool seeThrough = false;
  std::vector<float> instances;  // model (16) then colour (4) per instance
  int32_t count() const { return static_cast<int32_t>(instances.size() / 20); }
};

struct LoadQuad {
  float rect[4];
  float clip[4];
  float color[4];
  bool blended;
};

struct Load {
  int32_t width = 0, height = 0;
  bool scene = false;
  float view[16] = {};
  float projection[16] = {};
  std::vector<LoadMesh> meshes;
  std::vector<LoadBatch> batches;
  std::vector<LoadQuad> quads;
};

// Reads a load file; false with the reason for a missing, short or malformed one.
bool ReadLoad(const std::string& path, Load& out, std::string& error);

}  // namespace floorbench
