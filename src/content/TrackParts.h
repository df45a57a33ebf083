#pragma once
// What every piece of the track is made of: sizes that the runner's numbers imply, colours, and
// the tagged faces (one child object per tag, each with its boxes) that the runner's contacts read.
#include <cstdint>
#include <string_view>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Mesh.h"

namespace content {

// The standing runner's capsule ends here: the top of the ground.
inline constexpr float kGroundTop = -0.165f;
// The top of a train car: on it the runner stands at about y = 4.2.
inline constexpr float kRoofTop = 3.2f;
inline constexpr float kCarWidth = 2.3f;
inline constexpr float kCarLength = 7.6f;
inline constexpr float kPieceLength = 80;
inline constexpr float kRailPieceLength = 40;
// Wide enough for the three lanes and the runner's clamp at x = ±3.5.
inline constexpr float kTrackWidth = 10;

rr::Vec4 TrackColor(uint32_t rgb, float alpha = 1);

// A child named `name` with `tag` holding one box (centre and full size in the parent's space).
rr::GameObject& AddFace(rr::GameObject& parent, std::string_view name, std::string_view tag, const rr::Vec3& center,
                        const rr::Vec3& size, bool trigger = false);
// One more box on a face made by AddFace.
void AddBox(rr::GameObject& face, const rr::Vec3& center, const rr::Vec3& size);
// Draws `mesh` at the object.
void AddLook(rr::GameObject& object, rr::MeshId mesh, bool castsShadow = false);
// The same mesh is added once per program and shared by every copy.
rr::MeshId SharedMesh(rr::MeshId& slot, rr::Mesh (*make)());

}  // namespace content
