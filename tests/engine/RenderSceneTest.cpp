// Renders small known scenes offscreen (SDL's offscreen driver: a real EGL context, no display) and
// checks the pixels that matter.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/MeshBuilder.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/RenderSettings.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Screenshot.h"
#include "platform/engine/TextureRegistry.h"
#include "platform/engine/UiDrawList.h"
#include "platform/engine/Window.h"
#include "platform/settings/Settings.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace rr {
namespace {

constexpr int kW = 90, kH = 160;

struct Rgb {
  int r, g, b;
};

class RenderScene : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    window_ = new Window();
    WindowConfig config;
    config.width = kW;
    config.height = kH;
    config.offscreen = true;
    config.resizable = false;
    config.vsync = false;
    std::string error;
    openError_.clear();
    if (window_->Open(config, error) != Window::OpenResult::Ok) {
      openError_ = "the offscreen GL context could not be made: " + error;
      return;
    }
    renderer_ = new Renderer();
    if (!renderer_->Init(error)) openError_ = "the renderer could not start: " + error;
  }
  static void TearDownTestSuite() {
    delete renderer_;
    delete window_;
    renderer_ = nullptr;
    window_ = nullptr;
  }

  void SetUp() override {
    // Never pass silently without a context: these tests exist to look at real pixels.
    ASSERT_TRUE(openError_.empty()) << openError_;
    Engine::Shutdown();
    RenderSettings::Reset();
    Input::SetScreenSize(kW, kH);
    UiDrawList::Current().Clear();
    // Unlit, unfogged colours unless a test wants light: a pixel then shows exactly its material.
    RenderSettings& rs = RenderSettings::current();
    rs.ambientColor = Vec3(1);
    rs.sunColor = Vec3(0);
    rs.fogEnd = rs.fogStart;
    rs.skyTop = rs.skyBottom = Vec3(0, 0, 1);
  }
  void TearDown() override {
    UiDrawList::Current().Clear();
    Engine::Shutdown();
    RenderSettings::Reset();
  }

  static MeshId cube() {
    static const MeshId id = Mesh::Add(MeshBuilder().Box(Vec3(0), Vec3(1), Vec4(1)).Build());
    return id;
  }

  Camera& camera(const Vec3& at, const Vec3& euler = Vec3(0)) {
    GameObject& o = GameObject::Create("cam");
    o.setTag("MainCamera");
    o.transform().setPosition(at);
    o.transform().setEulerAngles(euler);
    return o.AddComponent<Camera>();
  }

  MeshRenderer& object(const Vec3& at, const Vec4& color, MeshId mesh = kNoMesh, float size = 1) {
    GameObject& o = GameObject::Create("box");
    o.transform().setPosition(at);
    o.transform().setLocalScale(Vec3(size));
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    r.mesh = mesh == kNoMesh ? cube() : mesh;
    r.material.color = color;
    return r;
  }

  void render() {
    renderer_->Render(kW, kH);
    ASSERT_TRUE(renderer_->ReadPixels(kW, kH, pixels_));
  }
  // x from the left, y from the bottom, as Input and the camera count.
  Rgb at(int x, int y) const {
    const size_t i = (static_cast<size_t>(kH - 1 - y) * kW + x) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  Rgb atWorld(const Camera& cam, const Vec3& p) const {
    const Vec3 s = cam.WorldToScreenPoint(p);
    return at(static_cast<int>(s.x), static_cast<int>(s.y));
  }

  static Window* window_;
  static Renderer* renderer_;
  static std::string openError_;
  std::vector<uint8_t> pixels_;
};

Window* RenderScene::window_ = nullptr;
Renderer* RenderScene::renderer_ = nullptr;
std::string RenderScene::openError_;

#define EXPECT_RGB(pixel, R, G, B, tol)                                              \
  do {                                                                               \
    const Rgb p_ = (pixel);                                                          \
    EXPECT_NEAR(p_.r, R, tol);                                                       \
    EXPECT_NEAR(p_.g, G, tol);                                                       \
    EXPECT_NEAR(p_.b, B, tol);                                                       \
  } while (0)

TEST_F(RenderScene, ObjectsAppearWhereTheCameraPutsThem) {
  Camera& cam = camera(Vec3(0, 0, 0));
  object(Vec3(0, 0, 10), Vec4(1, 0, 0, 1));
  object(Vec3(3, 2, 10), Vec4(0, 1, 0, 1));  // right of and above the centre
  render();
  EXPECT_RGB(at(kW / 2, kH / 2), 255, 0, 0, 2);
  const Vec3 green = cam.WorldToScreenPoint(Vec3(3, 2, 10));
  EXPECT_GT(green.x, kW / 2);
  EXPECT_GT(green.y, kH / 2);
  EXPECT_RGB(atWorld(cam, Vec3(3, 2, 10)), 0, 255, 0, 2);
  // Mirror places stay empty: the world's +x is the screen's right, +y its top.
  EXPECT_RGB(atWorld(cam, Vec3(-3, 2, 10)), 0, 0, 255, 2);
  EXPECT_RGB(atWorld(cam, Vec3(3, -2, 10)), 0, 0, 255, 2);
  EXPECT_RGB(at(2, 2), 0, 0, 255, 2);
}

TEST_F(RenderScene, NothingIsDrawnBeyondTheFarClipPlane) {
  struct Case {
    float far;
    bool drawn;
  };
  for (const Case c : {Case{40, false}, Case{60, true}}) {
    SCOPED_TRACE(c.far);
    Engine::Shutdown();
    Camera& cam = camera(Vec3(0));
    cam.farClipPlane = c.far;
    object(Vec3(0, 0, 50), Vec4(1, 0, 0, 1), kNoMesh, 4);
    render();
    if (c.drawn) {
      EXPECT_RGB(at(kW / 2, kH / 2), 255, 0, 0, 2);
    }
    else EXPECT_RGB(at(kW / 2, kH / 2), 0, 0, 255, 2);
  }
}

TEST_F(RenderScene, ALayerIsCulledBeyondItsDistance) {
  Camera& cam = camera(Vec3(0));
  cam.layerCullDistances[10] = 15;
  MeshRenderer& nearOnLayer = object(Vec3(-2, 0, 10), Vec4(1, 0, 0, 1));
  MeshRenderer& farOnLayer = object(Vec3(0, 0, 25), Vec4(1, 0, 0, 1), kNoMesh, 2);
  MeshRenderer& farOtherLayer = object(Vec3(3, 0, 25), Vec4(0, 1, 0, 1), kNoMesh, 2);
  nearOnLayer.gameObject().setLayer(10);
  farOnLayer.gameObject().setLayer(10);
  farOtherLayer.gameObject().setLayer(3);
  render();
  EXPECT_RGB(atWorld(cam, Vec3(-2, 0, 10)), 255, 0, 0, 2);
  EXPECT_RGB(atWorld(cam, Vec3(0, 0, 25)), 0, 0, 255, 2);
  EXPECT_RGB(atWorld(cam, Vec3(3, 0, 25)), 0, 255, 0, 2);
  EXPECT_EQ(renderer_->stats().culled, 1);
  EXPECT_EQ(renderer_->stats().instances, 2);
}

TEST_F(RenderScene, FogTakesDistantObjectsToTheSkyColour) {
  RenderSettings& rs = RenderSettings::current();
  rs.skyBottom = rs.fogColor = Vec3(0.8f, 0.9f, 1.0f);
  rs.skyTop = Vec3(0.2f, 0.4f, 0.9f);
  rs.fogStart = 20;
  rs.fogEnd = 60;
  Camera& cam = camera(Vec3(0));
  object(Vec3(-1.5f, 0, 10), Vec4(1, 0, 0, 1));            // before the fog
  object(Vec3(0, 0, 40), Vec4(1, 0, 0, 1), kNoMesh, 4);   // half way into it
  object(Vec3(6, 0, 80), Vec4(1, 0, 0, 1), kNoMesh, 8);   // past its end
  render();
  const Rgb horizon = at(1, kH / 2);
  EXPECT_RGB(horizon, 204, 230, 255, 3);
  EXPECT_RGB(atWorld(cam, Vec3(-1.5f, 0, 9.5f)), 255, 0, 0, 2);
  // Half way in depth (the box's front face is at 38: (38 - 20) / 40 of the way).
  const float f = 18.0f / 40.0f;
  EXPECT_RGB(atWorld(cam, Vec3(0, 0, 38)), 255 * (1 - f) + 204 * f, 230 * f, 255 * f, 4);
  EXPECT_RGB(atWorld(cam, Vec3(6, 0, 76)), horizon.r, horizon.g, horizon.b, 2);
  // The sky darkens toward its top colour above the horizon.
  EXPECT_LT(at(kW / 2, kH - 2).r, horizon.r - 30);
}

TEST_F(RenderScene, SunAndAmbientLightTheFaces) {
  RenderSettings& rs = RenderSettings::current();
  rs.ambientColor = Vec3(0.2f);
  rs.sunColor = Vec3(0.8f);
  rs.sunDirection = Vec3(0, 0, 1);  // shining straight along the view: lights the faces turned to the camera
  Camera& cam = camera(Vec3(0));
  object(Vec3(0, 0, 10), Vec4(1), kNoMesh, 2);
  render();
  EXPECT_NEAR(atWorld(cam, Vec3(0, 0, 9)).r, (0.2 + 0.8) * 255, 3);
  // Turned away from the sun the same face shows the ambient part only (the box seen from behind).
  Engine::Shutdown();
  Camera& back = camera(Vec3(0, 0, 20), Vec3(0, 180, 0));
  object(Vec3(0, 0, 10), Vec4(1), kNoMesh, 2);
  render();
  EXPECT_NEAR(atWorld(back, Vec3(0, 0, 11)).r, 0.2 * 255, 3);
}

TEST_F(RenderScene, OneSidedFacesShowOnlyTheirFront) {
  static const MeshId disc = Mesh::Add(MeshBuilder().Disc(Vec3(0), 3, Vec4(1), 16).Build());
  struct Case {
    float cameraY, pitch;
    bool seen;
  };
  for (const Case c : {Case{10, 90, true}, Case{-10, -90, false}}) {
    SCOPED_TRACE(c.cameraY);
    Engine::Shutdown();
    camera(Vec3(0, c.cameraY, 0), Vec3(c.pitch, 0, 0));
    object(Vec3(0), Vec4(1, 1, 0, 1), disc);
    render();
    if (c.seen) {
      EXPECT_RGB(at(kW / 2, kH / 2), 255, 255, 0, 2);
    }
    else EXPECT_RGB(at(kW / 2, kH / 2), 0, 0, 255, 2);
  }
}

TEST_F(RenderScene, OneMeshIsOneDrawWhateverItsColours) {
  Camera& cam = camera(Vec3(0, 0, -5));
  for (int i = 0; i < 40; ++i)
    object(Vec3((i % 8) - 3.5f, (i / 8) - 2.0f, 20), i % 2 ? Vec4(1, 0, 0, 1) : Vec4(0, 1, 0, 1), kNoMesh, 0.8f);
  MeshRenderer& glass = object(Vec3(0, 4, 20), Vec4(1, 1, 1, 0.5f));
  render();
  // The sky, the opaque batch and the see-through batch.
  EXPECT_EQ(renderer_->stats().drawCalls, 3);
  EXPECT_EQ(renderer_->stats().instances, 41);
  EXPECT_RGB(atWorld(cam, Vec3(-3.5f, -2, 19.6f)), 0, 255, 0, 2);
  EXPECT_RGB(atWorld(cam, Vec3(-2.5f, -2, 19.6f)), 255, 0, 0, 2);
  // Half of white over the blue sky.
  EXPECT_RGB(atWorld(cam, glass.transform().position() - Vec3(0, 0, 0.5f)), 128, 128, 255, 3);
}

// The window's smoothing: a frame with meshes goes through a multisampled buffer and comes out
// resolved, with blended pixels along a slanted edge only, and the buffer follows the frame's
// size; a frame of only sky and UI (the loading screen) needs none.
TEST_F(RenderScene, SmoothingBlendsSlantedEdgesOnly) {
  camera(Vec3(0, 0, 0));
  renderer_->SetMultisamples(4);
  render();
  EXPECT_FALSE(renderer_->smoothing());
  EXPECT_RGB(at(kW / 2, kH / 2), 0, 0, 255, 2);
  renderer_->SetMultisamples(0);

  object(Vec3(0, 0, 10), Vec4(1, 0, 0, 1), kNoMesh, 4).transform().setEulerAngles(Vec3(0, 0, 30));
  // Pixels neither the cube's red nor the sky's blue: blends of both.
  auto blended = [&](int w, int h) {
    int n = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Rgb p = at(x, y + (kH - h));
        n += p.r > 20 && p.r < 235 && p.b > 20 && p.b < 235;
      }
    return n;
  };
  render();
  EXPECT_FALSE(renderer_->smoothing());
  EXPECT_EQ(blended(kW, kH), 0);

  renderer_->SetMultisamples(4);
  render();
  EXPECT_TRUE(renderer_->smoothing());
  EXPECT_GT(blended(kW, kH), 20);
  EXPECT_RGB(at(kW / 2, kH / 2), 255, 0, 0, 2);
  EXPECT_RGB(at(1, 1), 0, 0, 255, 2);

  // A smaller frame (a window made smaller) gets a buffer of its size.
  const int w = kW / 2, h = kH / 2;
  renderer_->Render(w, h);
  std::vector<uint8_t> small;
  ASSERT_TRUE(renderer_->ReadPixels(w, h, small));
  const uint8_t* centre = &small[(static_cast<size_t>(h / 2) * w + w / 2) * 4];
  EXPECT_NEAR(centre[0], 255, 2);
  EXPECT_NEAR(centre[2], 0, 2);
  renderer_->SetMultisamples(0);
  render();
  EXPECT_FALSE(renderer_->smoothing());
}

// The window's smoothing by renderer: none where the CPU draws, 4x on a GPU, and the setting's
// count whenever it names one.
TEST(RenderSmoothing, SamplesFollowTheRendererUnlessTheSettingNamesThem) {
  struct Case {
    const char* renderer;
    int setting;
    int samples;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", -1, 0},
      {"softpipe", -1, 0},
      {"Software Rasterizer", -1, 0},
      {"Google SwiftShader", -1, 0},
      {"LLVMPIPE (LLVM 17.0.0, 128 bits)", -1, 0},
      {"Mali-G78", -1, 4},
      {"Adreno (TM) 740", -1, 4},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", -1, 4},  // LLVM, yet a GPU
      {"", -1, 4},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", 4, 4},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", 2, 2},
      {"Mali-G78", 0, 0},
      {"Mali-G78", 8, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.renderer) + " with setting " + std::to_string(c.setting));
    EXPECT_EQ(Renderer::ChooseMultisamples(c.renderer, c.setting), c.samples);
  }
}

// On this machine's real context: the choice is read from its GL_RENDERER, logged once with the
// renderer's name, and applied to the frames that follow.
TEST_F(RenderScene, SmoothingIsChosenForThisContextAndLogged) {
  camera(Vec3(0, 0, 0));
  object(Vec3(0, 0, 10), Vec4(1, 0, 0, 1), kNoMesh, 4).transform().setEulerAngles(Vec3(0, 0, 30));
  const std::string gpu = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  Log::StartCapture();
  const int chosen = renderer_->SetMultisamplesFor(Settings::kAutoSamples);
  EXPECT_TRUE(Log::CapturedContains("renderer \"" + gpu + "\": smoothing "));
  EXPECT_EQ(chosen, Renderer::ChooseMultisamples(gpu, Settings::kAutoSamples));
  render();
  EXPECT_EQ(renderer_->smoothing(), chosen > 0);
  EXPECT_EQ(renderer_->SetMultisamplesFor(4), 4);
  EXPECT_TRUE(Log::CapturedContains("smoothing 4x (as msaa_samples sets)"));
  Log::StopCapture();
  render();
  EXPECT_TRUE(renderer_->smoothing());
  EXPECT_EQ(renderer_->SetMultisamplesFor(0), 0);
  render();
  EXPECT_FALSE(renderer_->smoothing());
}

TEST_F(RenderScene, OrthographicSizeDoesNotChangeWithDistance) {
  Camera& cam = camera(Vec3(0));
  cam.orthographic = true;
  cam.orthographicSize = 5;  // 10 units over the screen's height
  object(Vec3(-2, 0, 10), Vec4(1, 0, 0, 1), kNoMesh, 2);
  object(Vec3(2, 0, 60), Vec4(0, 1, 0, 1), kNoMesh, 2);
  render();
  // Each box is 2 of the 10 units: a fifth of the height, centred.
  const int inside = kH / 2 + kH / 10 - 3, outside = kH / 2 + kH / 10 + 3;
  const Vec3 red = cam.WorldToScreenPoint(Vec3(-2, 0, 10)), green = cam.WorldToScreenPoint(Vec3(2, 0, 60));
  EXPECT_RGB(at(static_cast<int>(red.x), inside), 255, 0, 0, 2);
  EXPECT_RGB(at(static_cast<int>(green.x), inside), 0, 255, 0, 2);
  EXPECT_RGB(at(static_cast<int>(red.x), outside), 0, 0, 255, 2);
  EXPECT_RGB(at(static_cast<int>(green.x), outside), 0, 0, 255, 2);
}

TEST_F(RenderScene, BlobShadowDarkensTheSurfaceUnderItsCaster) {
  // Looking down at 45 degrees past the caster's side, at the ground under it.
  Camera& cam = camera(Vec3(3, 6, -6), Vec3(45, 0, 0));
  static const MeshId slab = Mesh::Add(MeshBuilder().Box(Vec3(0, -0.5f, 0), Vec3(20, 1, 20), Vec4(1)).Build());
  object(Vec3(0), Vec4(0.8f, 0.8f, 0.8f, 1), slab);
  MeshRenderer& caster = object(Vec3(3, 1.5f, 0), Vec4(1, 0, 0, 1), kNoMesh, 0.6f);
  caster.castsShadow = true;
  render();
  EXPECT_EQ(renderer_->stats().shadows, 1);
  const Rgb ground = atWorld(cam, Vec3(3, 0, -2));
  const Rgb shadowed = atWorld(cam, Vec3(3, 0, 0));
  EXPECT_RGB(ground, 204, 204, 204, 2);
  EXPECT_LT(shadowed.r, ground.r - 40);
  EXPECT_EQ(shadowed.r, shadowed.b);
}

TEST_F(RenderScene, UiQuadsDrawOverTheSceneInOrder) {
  camera(Vec3(0));
  object(Vec3(0, 0, 10), Vec4(1, 0, 0, 1), kNoMesh, 8);  // fills the screen with red
  UiDrawList& ui = UiDrawList::Current();
  UiQuad box;  // a sharp white box at the bottom left
  box.min = Vec2(0, 0);
  box.max = Vec2(30, 20);
  box.color = Vec4(1);
  ui.Add(box);
  UiQuad rounded;  // a rounded green box: its corner stays the scene
  rounded.min = Vec2(40, 100);
  rounded.max = Vec2(80, 140);
  rounded.color = Vec4(0, 1, 0, 1);
  rounded.cornerRadius = 12;
  ui.Add(rounded);
  UiQuad clipped = box;  // black, cut to its lower half by the clip rectangle
  clipped.min = Vec2(40, 20);
  clipped.max = Vec2(80, 60);
  clipped.color = Vec4(0, 0, 0, 1);
  clipped.clip = Vec4(0, 0, kW, 40);
  ui.Add(clipped);
  // Coverage text: a 2x1 glyph image, left texel covered, right one empty, one quad on each.
  Texture glyph;
  glyph.width = 2;
  glyph.height = 1;
  glyph.channels = 1;
  glyph.pixels = {255, 0};
  const int tex = TextureRegistry::Add(glyph);
  UiQuad text;
  text.min = Vec2(0, 60);
  text.max = Vec2(20, 80);
  text.color = Vec4(1, 1, 0, 1);
  text.texture = tex;
  text.uvMin = text.uvMax = Vec2(0.25f, 0.5f);
  ui.Add(text);
  text.min = Vec2(20, 60);
  text.max = Vec2(40, 80);
  text.uvMin = text.uvMax = Vec2(0.75f, 0.5f);
  ui.Add(text);
  UiQuad missing = box;  // names no texture that exists: skipped
  missing.min = Vec2(0, 130);
  missing.max = Vec2(30, 160);
  missing.texture = 999;
  ui.Add(missing);
  render();
  TextureRegistry::Remove(tex);
  EXPECT_RGB(at(5, 5), 255, 255, 255, 2);
  EXPECT_RGB(at(60, 120), 0, 255, 0, 2);
  EXPECT_RGB(at(41, 139), 255, 0, 0, 2);
  EXPECT_RGB(at(60, 30), 0, 0, 0, 2);
  EXPECT_RGB(at(60, 50), 255, 0, 0, 2);
  EXPECT_RGB(at(3, 70), 255, 255, 0, 3);
  EXPECT_RGB(at(37, 70), 255, 0, 0, 3);
  EXPECT_RGB(at(10, 150), 255, 0, 0, 2);
  EXPECT_EQ(renderer_->stats().uiQuads, 5);
  // The scene, the sky, then one draw for each run of a kind: flat (the box and the rounded box's
  // inside), the rounded box's rim, flat, the two glyphs.
  EXPECT_EQ(renderer_->stats().drawCalls, 6);
}

TEST_F(RenderScene, AnOpaqueUiBoxOverTheWholeScreenHidesTheSceneAndWhatCameBefore) {
  camera(Vec3(0));
  object(Vec3(0, 0, 10), Vec4(1, 0, 0, 1), kNoMesh, 8);
  UiDrawList& ui = UiDrawList::Current();
  UiQuad under;  // drawn before the cover: never seen
  under.min = Vec2(0);
  under.max = Vec2(30, 30);
  under.color = Vec4(1);
  ui.Add(under);
  UiQuad cover;
  cover.min = Vec2(-5);
  cover.max = Vec2(kW + 5, kH + 5);
  cover.color = Vec4(0, 0, 1, 1);
  ui.Add(cover);
  UiQuad over = under;  // drawn after it: seen
  over.color = Vec4(0, 1, 0, 1);
  over.min = Vec2(50, 50);
  over.max = Vec2(70, 70);
  ui.Add(over);
  render();
  EXPECT_RGB(at(5, 5), 0, 0, 255, 2);
  EXPECT_RGB(at(45, 100), 0, 0, 255, 2);
  EXPECT_RGB(at(60, 60), 0, 255, 0, 2);
  EXPECT_EQ(renderer_->stats().instances, 0) << "the scene is not drawn";
  EXPECT_EQ(renderer_->stats().drawCalls, 1);

  struct Case {
    const char* why;
    Vec4 color;
    float radius;
    Vec4 clip;
  };
  const Case seeThrough[] = {
      {"see-through", Vec4(0, 0, 1, 0.5f), 0, Vec4(-1e9f, -1e9f, 1e9f, 1e9f)},
      {"rounded corners", Vec4(0, 0, 1, 1), 40, Vec4(-1e9f, -1e9f, 1e9f, 1e9f)},
      {"clipped", Vec4(0, 0, 1, 1), 0, Vec4(0, 10, kW, kH)},
  };
  for (const Case& c : seeThrough) {
    SCOPED_TRACE(c.why);
    ui.Clear();
    cover.color = c.color;
    cover.cornerRadius = c.radius;
    cover.clip = c.clip;
    ui.Add(cover);
    render();
    EXPECT_GT(renderer_->stats().instances, 0) << "the scene shows at some pixel, so it is drawn";
    EXPECT_GT(at(1, 1).r, 100);
  }

  // Opaque boxes that fill the window only together, as a banner over the screen below it; a
  // sliver left open shows the scene.
  struct Tiling {
    const char* why;
    float split;  // where the lower box ends
    float gap;    // between the two boxes
    bool hides;
  };
  const Tiling tilings[] = {{"two boxes meeting", 120, 0, true}, {"a pixel apart", 120, 1, false}};
  for (const Tiling& t : tilings) {
    SCOPED_TRACE(t.why);
    ui.Clear();
    UiQuad low;
    low.min = Vec2(0);
    low.max = Vec2(kW, t.split);
    low.color = Vec4(0, 0, 1, 1);
    ui.Add(low);
    UiQuad banner = low;
    banner.min = Vec2(0, t.split + t.gap);
    banner.max = Vec2(kW, kH);
    ui.Add(banner);
    render();
    EXPECT_EQ(renderer_->stats().instances == 0, t.hides);
    EXPECT_RGB(at(45, 60), 0, 0, 255, 2);
    EXPECT_RGB(at(45, 140), 0, 0, 255, 2);
    if (!t.hides) EXPECT_RGB(at(45, 120), 255, 0, 0, 2);
  }
}

TEST_F(RenderScene, ARoundedBoxSeeThroughShadesEvenlyBetweenItsCornersAndCutsItsCornersRound) {
  camera(Vec3(0));
  object(Vec3(0, 0, 10), Vec4(1, 0, 0, 1), kNoMesh, 8);
  UiDrawList& ui = UiDrawList::Current();
  UiQuad box;
  box.min = Vec2(10.5f, 20.25f);
  box.max = Vec2(80.5f, 130.75f);
  box.color = Vec4(0, 0, 1, 0.5f);
  box.cornerRadius = 16;
  ui.Add(box);
  UiQuad solid = box;  // an opaque one beside it: its flat inside, its round corners
  solid.min = Vec2(10, 140);
  solid.max = Vec2(80, 158);
  solid.color = Vec4(0, 1, 0, 1);
  solid.cornerRadius = 8;
  ui.Add(solid);
  render();
  // Every pixel clear of the corners and the smoothed edge blends alike: no seam where the
  // inside meets the rim, no pixel drawn twice or missed.
  const Rgb middle = at(45, 75);
  EXPECT_RGB(middle, 128, 0, 128, 4);
  for (int y = 22; y <= 128; ++y)
    for (int x = 12; x <= 78; ++x) {
      const bool corner = (x < 27 || x > 64) && (y < 37 || y > 114);
      if (corner) continue;
      const Rgb p = at(x, y);
      ASSERT_NEAR(p.r, middle.r, 1) << x << "," << y;
      ASSERT_NEAR(p.b, middle.b, 1) << x << "," << y;
    }
  // The corners are cut round: the scene shows at the very corner, and half-way at the edge.
  EXPECT_RGB(at(11, 21), 255, 0, 0, 2);
  EXPECT_RGB(at(11, 157), 255, 0, 0, 2);
  EXPECT_RGB(at(45, 150), 0, 255, 0, 2);
  // The straight edges smooth as the whole box would, each pixel blended once.
  EXPECT_NEAR(at(10, 75).b, 64, 12) << "the left edge at 10.5 covers half its pixel";
  for (int x : {27, 45, 64}) {
    EXPECT_NEAR(at(x, 20).b, 96, 12) << "the bottom edge at 20.25 covers three quarters of row 20, at " << x;
    EXPECT_NEAR(at(x, 130).b, 96, 12) << "the top edge at 130.75 covers three quarters of row 130, at " << x;
  }
}

TEST_F(RenderScene, TheUiDrawnAgainFollowsEveryChangeOfItsListAndItsPictures) {
  camera(Vec3(0));
  UiDrawList& ui = UiDrawList::Current();
  Texture picture;
  picture.width = picture.height = 1;
  picture.channels = 4;
  picture.pixels = {255, 0, 0, 255};
  const int tex = TextureRegistry::Add(picture);
  UiQuad image;
  image.min = Vec2(0);
  image.max = Vec2(40, 40);
  image.texture = tex;
  ui.Add(image);
  UiQuad box;
  box.min = Vec2(50, 0);
  box.max = Vec2(90, 40);
  box.color = Vec4(0, 1, 0, 1);
  ui.Add(box);
  render();
  EXPECT_RGB(at(20, 20), 255, 0, 0, 2);
  EXPECT_RGB(at(70, 20), 0, 255, 0, 2);
  render();  // nothing changed: the same picture
  EXPECT_RGB(at(20, 20), 255, 0, 0, 2);
  EXPECT_RGB(at(70, 20), 0, 255, 0, 2);

  // The picture's pixels change, the list does not.
  Texture* t = TextureRegistry::Get(tex);
  t->pixels = {0, 0, 255, 255};
  ++t->version;
  render();
  EXPECT_RGB(at(20, 20), 0, 0, 255, 2);

  // The list changes: a colour and a place.
  ui.Clear();
  ui.Add(image);
  box.color = Vec4(1, 1, 0, 1);
  box.min = Vec2(50, 50);
  box.max = Vec2(90, 90);
  ui.Add(box);
  render();
  EXPECT_RGB(at(70, 70), 255, 255, 0, 2);
  EXPECT_RGB(at(70, 20), 0, 0, 255, 2);  // the sky where the box was
  TextureRegistry::Remove(tex);

  // A picture drawn and removed, and another in its freed id: the new one shows, not the old
  // pixels kept for that id.
  picture.pixels = {255, 255, 255, 255};
  ASSERT_EQ(TextureRegistry::Add(picture), tex);
  ui.Clear();
  ui.Add(image);
  render();
  EXPECT_RGB(at(20, 20), 255, 255, 255, 2);
  TextureRegistry::Remove(tex);
  picture.pixels = {0, 255, 0, 255};
  ASSERT_EQ(TextureRegistry::Add(picture), tex);
  ui.Clear();
  ui.Add(image);
  render();
  EXPECT_RGB(at(20, 20), 0, 255, 0, 2);
  TextureRegistry::Remove(tex);
}

// The first frame draws every kind of UI quad with one program, built at the start; the frames
// after it with the program of each kind. Both give the same picture.
TEST_F(RenderScene, TheFirstFrameLooksAsEveryLaterOne) {
  camera(Vec3(0));
  object(Vec3(0, 0, 10), Vec4(0.9f, 0.3f, 0.2f, 1), kNoMesh, 8);
  UiDrawList& ui = UiDrawList::Current();
  UiQuad flat;
  flat.min = Vec2(2, 2);
  flat.max = Vec2(40, 30);
  flat.color = Vec4(0.2f, 0.6f, 0.9f, 1);
  ui.Add(flat);
  UiQuad veil = flat;
  veil.min = Vec2(10, 40);
  veil.max = Vec2(85, 150);
  veil.color = Vec4(0.1f, 0.1f, 0.2f, 0.55f);
  veil.cornerRadius = 14;
  ui.Add(veil);
  Texture glyph;
  glyph.width = glyph.height = 4;
  glyph.channels = 1;
  glyph.pixels = {0, 60, 120, 255, 30, 90, 200, 255, 255, 200, 90, 30, 255, 120, 60, 0};
  const int coverage = TextureRegistry::Add(glyph);
  Texture picture;
  picture.width = picture.height = 2;
  picture.channels = 4;
  picture.pixels = {255, 0, 0, 255, 0, 255, 0, 200, 0, 0, 255, 128, 255, 255, 255, 255};
  const int image = TextureRegistry::Add(picture);
  UiQuad text = flat;
  text.min = Vec2(20, 60);
  text.max = Vec2(70, 100);
  text.color = Vec4(1, 1, 0.5f, 1);
  text.texture = coverage;
  ui.Add(text);
  UiQuad photo = flat;
  photo.min = Vec2(20, 105);
  photo.max = Vec2(70, 145);
  photo.color = Vec4(1);
  photo.texture = image;
  photo.cornerRadius = 9;
  ui.Add(photo);

  Renderer fresh;
  std::string error;
  ASSERT_TRUE(fresh.Init(error)) << error;
  std::vector<uint8_t> first, later;
  fresh.Render(kW, kH);
  ASSERT_TRUE(fresh.ReadPixels(kW, kH, first));
  const int firstDraws = fresh.stats().drawCalls;
  fresh.Prepare();
  fresh.Render(kW, kH);
  ASSERT_TRUE(fresh.ReadPixels(kW, kH, later));
  TextureRegistry::Remove(coverage);
  TextureRegistry::Remove(image);
  int apart = 0;
  for (size_t i = 0; i < first.size(); ++i) apart = std::max(apart, std::abs(first[i] - later[i]));
  EXPECT_LE(apart, 1) << "the first frame's picture differs by up to " << apart << " in a channel";
  EXPECT_EQ(fresh.stats().drawCalls, firstDraws) << "the same draws, by other programs";
  // The quads of every kind are on it: the veil darkens the red scene, the glyph is yellow where it
  // covers fully, and the picture shows its green corner.
  auto most = [&](int x0, int y0, int x1, int y1, int channel) {
    int m = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) m = std::max<int>(m, later[(static_cast<size_t>(kH - 1 - y) * kW + x) * 4 + channel]);
    return m;
  };
  EXPECT_LT(most(75, 120, 84, 140, 0), 150);
  EXPECT_GT(most(20, 60, 70, 100, 1), 200);
  EXPECT_GT(most(20, 105, 70, 145, 1), 200);
}

// What a renderer that has never drawn this scene draws of it: the live picture a kept image must
// equal.
std::vector<uint8_t> drawnAfresh(int w, int h, int samples = 0) {
  Renderer fresh;
  std::string error;
  EXPECT_TRUE(fresh.Init(error)) << error;
  fresh.SetMultisamples(samples);
  // Its first frame draws the UI with the program for every kind; the second is as every later one.
  fresh.Render(w, h);
  fresh.Render(w, h);
  std::vector<uint8_t> rgba;
  EXPECT_TRUE(fresh.ReadPixels(w, h, rgba));
  return rgba;
}

// A still scene (a paused run behind its panels and an advert) is drawn twice, then its image is
// shown under the UI. Every change to what the scene's pixels depend on draws it again; a change
// of the UI alone (the advert closing) keeps the image. Each frame equals a fresh renderer's.
TEST_F(RenderScene, AStillSceneIsDrawnOnceThenShownUntilAnythingInItChanges) {
  renderer_->Render(kW, kH);  // past the first frame, whose UI the program for every kind draws
  RenderSettings& rs = RenderSettings::current();
  rs.ambientColor = Vec3(0.4f);
  rs.sunColor = Vec3(0.7f);
  rs.fogStart = 5;
  rs.fogEnd = 40;
  rs.skyTop = Vec3(0.2f, 0.4f, 0.9f);
  Camera& cam = camera(Vec3(0, 4, -8), Vec3(20, 0, 0));
  static const MeshId slab = Mesh::Add(MeshBuilder().Box(Vec3(0, -0.5f, 0), Vec3(20, 1, 40), Vec4(1)).Build());
  const MeshId shape = Mesh::Add(MeshBuilder().Box(Vec3(0), Vec3(1), Vec4(1)).Build());
  object(Vec3(0, 0, 10), Vec4(0.8f, 0.8f, 0.8f, 1), slab);
  MeshRenderer& moving = object(Vec3(-1.5f, 0.5f, 3), Vec4(1, 0.2f, 0.2f, 1), shape);
  MeshRenderer& caster = object(Vec3(1.5f, 1.2f, 2), Vec4(0.2f, 0.9f, 0.2f, 1), kNoMesh, 0.7f);
  MeshRenderer& far = object(Vec3(2, 1, 20), Vec4(0.9f, 0.9f, 0.2f, 1), kNoMesh, 2);
  UiDrawList& ui = UiDrawList::Current();
  UiQuad veil;  // a see-through card over the middle, as an advert's
  veil.min = Vec2(10, 30);
  veil.max = Vec2(80, 130);
  veil.color = Vec4(0.1f, 0.1f, 0.2f, 0.6f);
  veil.cornerRadius = 8;
  ui.Add(veil);

  int w = kW, h = kH, samples = 0;
  std::vector<uint8_t> frame;
  auto draw = [&] {
    renderer_->Render(w, h);
    ASSERT_TRUE(renderer_->ReadPixels(w, h, frame));
  };
  // Three frames of the unchanged scene: drawn, drawn and kept, shown. All equal the live picture.
  auto expectKeptAfter = [&](const char* what, int drawn) {
    const std::vector<uint8_t> live = drawnAfresh(w, h, samples);
    for (int f = drawn; f < 3; ++f) {
      draw();
      EXPECT_EQ(renderer_->stats().sceneKept, f == 2) << what << ", frame " << f;
      EXPECT_TRUE(frame == live) << what << ", frame " << f << ": not the live picture";
    }
  };
  expectKeptAfter("a new scene", 0);
  EXPECT_GT(renderer_->stats().triangles, 0) << "the kept image still shows the scene's triangles";

  struct Change {
    const char* what;
    std::function<void()> apply;
    bool redraws;
  };
  const Change changes[] = {
      {"an object moves", [&] { moving.transform().setPosition(Vec3(-1.4f, 0.5f, 3)); }, true},
      {"a colour changes", [&] { moving.material.color = Vec4(0.2f, 0.2f, 1, 1); }, true},
      {"something glows", [&] { caster.material.emission = Vec4(0.3f, 0, 0, 1); }, true},
      {"the camera turns", [&] { cam.transform().setEulerAngles(Vec3(21, 1, 0)); }, true},
      {"the camera's view widens", [&] { cam.fieldOfView += 5; }, true},
      {"the fog thickens", [&] { rs.fogEnd = 30; }, true},
      {"the sky darkens", [&] { rs.skyTop = Vec3(0.1f, 0.2f, 0.5f); }, true},
      // Of the same size, so that only its version tells.
      {"a mesh is replaced", [&] { Mesh::Replace(shape, MeshBuilder().Box(Vec3(0), Vec3(1), Vec4(0.5f, 1, 1, 1)).Build()); },
       true},
      {"a caster casts its shadow", [&] { caster.castsShadow = true; }, true},
      {"an object is hidden", [&] { far.gameObject().SetActive(false); }, true},
      {"the advert closes", [&] { ui.Clear(); }, false},
      {"the window is resized", [&] { w = kW - 10, h = kH - 30; }, true},
      {"smoothing is turned on", [&] { renderer_->SetMultisamples(samples = 4); }, true},
  };
  std::vector<uint8_t> before = frame;
  for (const Change& c : changes) {
    c.apply();
    const std::vector<uint8_t> live = drawnAfresh(w, h, samples);
    draw();
    EXPECT_EQ(renderer_->stats().sceneKept, !c.redraws) << c.what;
    EXPECT_TRUE(frame == live) << c.what << ": not the live picture";
    EXPECT_FALSE(frame == before) << c.what << ": the picture should change";
    expectKeptAfter(c.what, c.redraws ? 1 : 3);
    before = frame;
  }
  EXPECT_TRUE(renderer_->smoothing()) << "the kept image was drawn smoothed";
  renderer_->SetMultisamples(0);
}

TEST_F(RenderScene, ScreenshotsRoundTripThroughPng) {
  camera(Vec3(0));
  object(Vec3(0, 0, 10), Vec4(1, 0, 0, 1));
  UiQuad corner;
  corner.min = Vec2(0, kH - 10);
  corner.max = Vec2(10, kH);
  corner.color = Vec4(1);
  UiDrawList::Current().Add(corner);
  render();
  const std::string path = ::testing::TempDir() + "render_shot.png";
  std::string error;
  ASSERT_TRUE(Screenshot::SavePng(path, kW, kH, pixels_, error)) << error;
  int w = 0, h = 0, n = 0;
  unsigned char* png = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(w, kW);
  EXPECT_EQ(h, kH);
  // The top left of the file is the top left of the screen (the white UI corner).
  EXPECT_EQ(png[0], 255);
  EXPECT_EQ(png[2], 255);
  const size_t mid = (static_cast<size_t>(kH / 2) * kW + kW / 2) * 4;
  EXPECT_EQ(png[mid], 255);
  EXPECT_LT(png[mid + 2], 3);
  stbi_image_free(png);
  std::remove(path.c_str());

  EXPECT_FALSE(Screenshot::SavePng("/nonexistent-dir/shot.png", kW, kH, pixels_, error));
  EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos) << error;
  EXPECT_FALSE(Screenshot::SavePng(path, kW + 1, kH, pixels_, error));
  EXPECT_NE(error.find("bytes"), std::string::npos) << error;
}

}  // namespace
}  // namespace rr
