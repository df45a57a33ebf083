// The primitives the content builds everything from: closed, facing outward, sized as asked.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/MeshBuilder.h"

namespace rr {
namespace {

// Every triangle is wound so that its stored normal is the face's own (what back-face culling
// goes by) and points away from the primitive's centre.
void expectOutward(const Mesh& mesh, const Vec3& centre) {
  ASSERT_TRUE(mesh.Valid());
  ASSERT_GT(mesh.triangleCount(), 0u);
  for (size_t t = 0; t < mesh.triangleCount(); ++t) {
    const MeshVertex& a = mesh.vertices[mesh.indices[t * 3]];
    const MeshVertex& b = mesh.vertices[mesh.indices[t * 3 + 1]];
    const MeshVertex& c = mesh.vertices[mesh.indices[t * 3 + 2]];
    const Vec3 wound = glm::normalize(glm::cross(b.position - a.position, c.position - a.position));
    ASSERT_GT(glm::dot(wound, a.normal), 0.99f) << "triangle " << t;
    ASSERT_EQ(a.normal, b.normal);  // flat: one normal a face
    const Vec3 mid = (a.position + b.position + c.position) / 3.0f;
    ASSERT_GT(glm::dot(mid - centre, a.normal), 0) << "triangle " << t << " faces inward";
  }
}

TEST(RenderMeshBuilder, PrimitivesAreClosedOutwardAndSized) {
  const Vec4 red(1, 0, 0, 1);
  struct Case {
    const char* name;
    std::function<void(MeshBuilder&)> add;
    Vec3 centre;
    Vec3 size;
  };
  const Vec3 c(1, 2, 3);
  const Case cases[] = {
      {"box", [&](MeshBuilder& b) { b.Box(c, {2.3f, 3.2f, 7.6f}, red); }, c, {2.3f, 3.2f, 7.6f}},
      {"wedge", [&](MeshBuilder& b) { b.Wedge(c, {2, 3, 4}, red); }, c + Vec3(0, -0.5f, 1.0f / 3), {2, 3, 4}},
      {"cylinder", [&](MeshBuilder& b) { b.Cylinder(c, 0.5f, 2, red, 12); }, c, {1, 2, 1}},
      {"cone", [&](MeshBuilder& b) { b.Cylinder(c, 0.5f, 2, red, 8, 0); }, c - Vec3(0, 0.5f, 0), {1, 2, 1}},
      {"sphere", [&](MeshBuilder& b) { b.Sphere(c, 1.5f, red, 10, 6); }, c, {3, 3, 3}},
      {"capsule", [&](MeshBuilder& b) { b.Capsule(c, 0.5f, 1.8f, red, 10, 3); }, c, {1, 1.8f, 1}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    MeshBuilder b;
    k.add(b);
    const Mesh m = b.Build();
    expectOutward(m, k.centre);
    // Round shapes are polygons inscribed in their circle: within a few percent across.
    const Vec3 size = m.bounds().extents * 2.0f;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(size[i], k.size[i], k.size[i] * 0.06f) << "axis " << i;
    EXPECT_EQ(m.vertices[0].color, Mesh::PackColor(red));
    EXPECT_EQ(b.vertexCount(), 0u);  // the builder starts over
  }
}

TEST(RenderMeshBuilder, TransformsAndMergesKeepFacesOutward) {
  MeshBuilder part;
  part.Box(Vec3(0), Vec3(1, 2, 3), Vec4(1));
  const Mesh box = part.Build();

  // Turned, moved and mirrored copies merged into one mesh: a mirror must not turn faces inside out.
  const Mat4 turned = glm::translate(Mat4(1), Vec3(5, 0, 0)) * glm::rotate(Mat4(1), 0.7f, Vec3(0, 1, 0));
  const Mat4 mirrored = glm::translate(Mat4(1), Vec3(-5, 0, 0)) * glm::scale(Mat4(1), Vec3(-1, 1, 1));
  for (const Mat4& m : {turned, mirrored}) {
    MeshBuilder b;
    b.Append(box, m, Vec4(0.5f, 1, 1, 1));
    const Mesh out = b.Build();
    expectOutward(out, Vec3(m[3]));
    EXPECT_EQ(Mesh::UnpackColor(out.vertices[0].color).r, 128 / 255.0f);
  }
  // The builder's transform applies to primitives, non-uniform scale included.
  MeshBuilder b;
  b.SetTransform(glm::translate(Mat4(1), Vec3(0, 10, 0)) * glm::scale(Mat4(1), Vec3(1, 0.1f, 1)));
  b.Sphere(Vec3(0), 1, Vec4(1));
  b.ResetTransform();
  b.Box(Vec3(0), Vec3(1), Vec4(1));
  const Mesh both = b.Build();
  EXPECT_NEAR(both.bounds().max().y, 10.1f, 1e-4f);
  EXPECT_NEAR(both.bounds().min().y, -0.5f, 1e-4f);
}

TEST(RenderMeshBuilder, ABrokenMeshIsRefusedAndTheOldOneKept) {
  const MeshId id = Mesh::Add(MeshBuilder().Box(Vec3(0), Vec3(1), Vec4(1)).Build());
  ASSERT_NE(id, kNoMesh);
  const uint32_t version = Mesh::Version(id);
  Mesh broken;
  broken.vertices.resize(3);
  broken.indices = {0, 1, 7};
  Log::SetEchoToStderr(false);
  Log::StartCapture();
  EXPECT_EQ(Mesh::Add(broken), kNoMesh);
  EXPECT_FALSE(Mesh::Replace(id, broken));
  broken.indices = {0, 1};
  EXPECT_EQ(Mesh::Add(broken), kNoMesh);
  EXPECT_FALSE(Mesh::Replace(9999, MeshBuilder().Box(Vec3(0), Vec3(1), Vec4(1)).Build()));
  const auto lines = Log::StopCapture();
  Log::SetEchoToStderr(true);
  EXPECT_EQ(lines.size(), 4u);
  EXPECT_EQ(Mesh::Version(id), version);
  EXPECT_EQ(Mesh::Get(id)->triangleCount(), 12u);
  EXPECT_TRUE(Mesh::Replace(id, MeshBuilder().Box(Vec3(0), Vec3(2), Vec4(1)).Build()));
  EXPECT_NE(Mesh::Version(id), version);
  EXPECT_FLOAT_EQ(Mesh::Get(id)->bounds().extents.x, 1.0f);
}

}  // namespace
}  // namespace rr
