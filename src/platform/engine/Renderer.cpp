#include "platform/engine/Renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cctype>
#include <cstring>

#include "platform/engine/Camera.h"
#include "platform/engine/DriverAllocationScope.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/RenderSettings.h"
#include "platform/engine/SceneImageCache.h"
#include "platform/engine/TextureRegistry.h"
#include "platform/engine/UiDrawList.h"
#include "platform/engine/ViewVolume.h"

namespace rr {
namespace {

// ---- shaders ---------------------------------------------------------------------------------

// Lighting is worked out per vertex: our faces are flat (each has its own vertices and normal), so
// this equals per-pixel lighting at a fraction of the cost. Fog goes by view depth, which
// interpolates exactly across long ground pieces.
constexpr const char* kMeshVs = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
layout(location = 7) in vec4 i_color;
layout(location = 8) in vec4 i_emission;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform vec3 u_toSun;
uniform vec3 u_sunColor;
uniform vec3 u_ambient;
flat out vec4 v_color;
out float v_depth;
void main() {
  mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
  vec4 world = model * vec4(a_position, 1.0);
  // Normals through a scaled transform: divide by the squared scale of each axis.
  vec3 scale2 = vec3(dot(i_model0.xyz, i_model0.xyz), dot(i_model1.xyz, i_model1.xyz), dot(i_model2.xyz, i_model2.xyz));
  vec3 n = normalize(mat3(model) * (a_normal / max(scale2, vec3(1e-12))));
  float sun = max(dot(n, u_toSun), 0.0);
  vec4 albedo = a_color * i_color;
  v_color = vec4(albedo.rgb * (u_ambient + u_sunColor * sun) + i_emission.rgb, albedo.a);
  vec4 viewPos = u_view * world;
  v_depth = -viewPos.z;
  gl_Position = u_projection * viewPos;
}
)";

// With fog from 60 to 160, u_fog.y is 0.01, so a fragment at depth 110 is half fog. Fog leaves
// alpha alone, so a see-through face blends as strongly far away as near.
constexpr const char* kMeshFs = R"(#version 300 es
precision mediump float;
flat in vec4 v_color;
in float v_depth;
uniform vec3 u_fogColor;
uniform vec2 u_fog;  // start, 1 / (end - start); 0 turns fog off
out vec4 o_color;
void main() {
  float f = clamp((v_depth - u_fog.x) * u_fog.y, 0.0, 1.0);
  o_color = vec4(mix(v_color.rgb, u_fogColor, f), v_color.a);
}
)";

// One triangle over the whole screen; each corner carries its view ray, which is linear across the
// screen, so the gradient follows the real elevation of every pixel. It lies on the far plane and is
// drawn after the opaque meshes, so the depth test leaves it only the pixels nothing covers: on the
// software rasteriser the town hides most of the sky, and its pixels are then never shaded.
constexpr const char* kSkyVs = R"(#version 300 es
uniform vec3 u_forward;
uniform vec3 u_right;  // scaled by the half-width of the view at unit depth
uniform vec3 u_up;     // scaled by the half-height
out vec3 v_ray;
void main() {
  vec2 ndc = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  v_ray = u_forward + u_right * ndc.x + u_up * ndc.y;
  gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

// The y of the unit ray is the sine of the elevation, and 0.65 is the sine of about 40 degrees,
// where the top colour is reached. The ray is normalised here because interpolating between the
// corners changes its length.
constexpr const char* kSkyFs = R"(#version 300 es
precision mediump float;
in vec3 v_ray;
uniform vec3 u_top;
uniform vec3 u_bottom;
out vec4 o_color;
void main() {
  float elevation = normalize(v_ray).y;
  float t = smoothstep(0.0, 0.65, elevation);
  o_color = vec4(mix(u_bottom, u_top, t), 1.0);
}
)";

// A soft disc lying on a surface, darkest in the middle.
constexpr const char* kShadowVs = R"(#version 300 es
layout(location = 0) in vec4 i_disc;  // centre xyz, radius
layout(location = 1) in float i_alpha;
uniform mat4 u_view;
uniform mat4 u_projection;
out vec2 v_local;
out float v_alpha;
out float v_depth;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
  v_local = corner;
  v_alpha = i_alpha;
  vec4 viewPos = u_view * vec4(i_disc.xyz + vec3(corner.x, 0.0, corner.y) * i_disc.w, 1.0);
  v_depth = -viewPos.z;
  gl_Position = u_projection * viewPos;
}
)";

// The disc is at full strength out to 0.35 of its radius and gone at the rim, so the quad's
// corners, where r is above 1, stay clear. Fog thins the alpha instead of tinting the black, so a
// blob fades out together with the ground it lies on.
constexpr const char* kShadowFs = R"(#version 300 es
precision mediump float;
in vec2 v_local;
in float v_alpha;
in float v_depth;
uniform vec2 u_fog;
out vec4 o_color;
void main() {
  float r = length(v_local);
  float a = v_alpha * (1.0 - smoothstep(0.35, 1.0, r));
  a *= 1.0 - clamp((v_depth - u_fog.x) * u_fog.y, 0.0, 1.0);
  o_color = vec4(0.0, 0.0, 0.0, a);
}
)";

// UI quads in window pixels (origin bottom left). The quad's geometry is cut to its clip rectangle
// in the vertex stage. Each kind of quad has its own program, built from this source with the
// kind's defines, so that a fragment pays only for what its quad needs: a flat box writes its
// colour; ROUNDED adds the antialiased distance field of the corners; COVERAGE multiplies the alpha
// by a glyph's coverage, IMAGE the colour by a picture. No fragment is discarded: a transparent one
// blends to nothing. ANY_KIND builds one program for every kind, told by u_kind for each draw: the
// first frame draws with it alone, so that it waits for one program to be built rather than four.
constexpr const char* kUiVsBody = R"(
layout(location = 0) in vec4 i_rect;   // min xy, max xy
layout(location = 1) in vec4 i_uv;     // min uv, max uv
layout(location = 2) in vec4 i_color;
layout(location = 3) in vec4 i_clip;   // min xy, max xy
layout(location = 4) in float i_radius;
uniform vec2 u_screen;
flat out vec4 v_color;
#if defined(COVERAGE) || defined(IMAGE)
out vec2 v_uv;
#endif
#ifdef ROUNDED
out vec2 v_local;
flat out vec2 v_half;
flat out float v_radius;
#endif
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  vec2 lo = max(i_rect.xy, i_clip.xy);
  vec2 hi = max(lo, min(i_rect.zw, i_clip.zw));
  vec2 p = mix(lo, hi, corner);
  vec2 size = max(i_rect.zw - i_rect.xy, vec2(1e-6));
#if defined(COVERAGE) || defined(IMAGE)
  v_uv = mix(i_uv.xy, i_uv.zw, (p - i_rect.xy) / size);
#endif
#ifdef ROUNDED
  v_half = size * 0.5;
  v_local = p - (i_rect.xy + v_half);
  v_radius = min(i_radius, min(v_half.x, v_half.y));
#endif
  v_color = i_color;
  gl_Position = vec4(p / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kUiFsBody = R"(
precision mediump float;
#ifdef ANY_KIND
uniform int u_kind;
#define OF_KIND(bit) ((u_kind & bit) != 0)
#else
#define OF_KIND(bit) true
#endif
flat in vec4 v_color;
#if defined(COVERAGE) || defined(IMAGE)
in vec2 v_uv;
uniform sampler2D u_texture;
#endif
#ifdef ROUNDED
in vec2 v_local;
flat in vec2 v_half;
flat in float v_radius;
#endif
out vec4 o_color;
void main() {
  vec4 c = v_color;
#ifdef ROUNDED
  if (OF_KIND(1)) {
    vec2 q = abs(v_local) - v_half + v_radius;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - v_radius;
    c.a *= clamp(0.5 - d, 0.0, 1.0);
  }
#endif
#ifdef COVERAGE
  if (OF_KIND(2)) c.a *= texture(u_texture, v_uv).r;
#endif
#ifdef IMAGE
  if (OF_KIND(4)) c *= texture(u_texture, v_uv);
#endif
  o_color = c;
}
)";

// The kinds of UI quad, as bits of the program that draws them; kUiAnyKind's draws them all.
constexpr uint32_t kUiFlat = 0, kUiRounded = 1, kUiCoverage = 2, kUiImage = 4, kUiAnyKind = 8, kUiKinds = 9;

GLuint compile(GLenum type, const char* source, std::string& error, const char* prefix = nullptr) {
  GLuint s = glCreateShader(type);
  const char* parts[2] = {prefix ? prefix : "", source};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint link(const char* vs, const char* fs, std::string& error, const char* prefix = nullptr) {
  const GLuint v = compile(GL_VERTEX_SHADER, vs, error, prefix);
  if (!v) return 0;
  const GLuint f = compile(GL_FRAGMENT_SHADER, fs, error, prefix);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  const GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("shader program: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// ---- per-frame data --------------------------------------------------------------------------

struct MeshInstance {
  // Four columns for attributes 3 to 6; the colour goes to attribute 7 and the emission to 8.
  float model[16];
  float color[4];
  float emission[4];
};
// 24 floats without padding. This size is the stride of the instance attributes and the unit in
// which a batch's start is counted.
static_assert(sizeof(MeshInstance) == 96);

// `disc` has to stay first: its attribute is set up with offset 0 outright, while that of `alpha`
// is found with offsetof.
struct ShadowInstance {
  float disc[4];
  float alpha;
};

struct UiInstance {
  float rect[4];
  float uv[4];
  float color[4];
  float clip[4];
  float radius;
};

// Consecutive UI quads drawn by one call: the same kind, texture and blending.
struct UiRun {
  uint32_t kind;
  bool blend;
  int texture;              // TextureRegistry id, -1 for none
  uint32_t textureVersion;  // of the pixels the run was made with
  GLuint gl;
  uint32_t first;
  uint32_t count;
};

struct UiProgram {
  GLuint id = 0;
  GLint screen = -1;
  GLint kind = -1;  // u_kind of the program for every kind
  int kindSet = -1;  // as last set
  bool tried = false;
  int width = 0, height = 0;  // u_screen as last set
};

struct Visible {
  // Read again when the shadows are drawn, so the renderer has to outlive the frame it was
  // collected for.
  const MeshRenderer* renderer;
  Bounds bounds;
  uint32_t key;  // mesh * 2 + see-through
  // Opaque: how far in front of the camera the bounds begin; see-through: the place in the scene's
  // list, whose order their blending keeps.
  float order;
};

// Opaque meshes nearest first, so that the depth test turns away what they hide before it is
// shaded (the software rasteriser pays for every fragment); see-through ones after, in the order
// of the scene.
bool drawnBefore(const Visible& a, const Visible& b) {
  const bool aSeeThrough = (a.key & 1) != 0, bSeeThrough = (b.key & 1) != 0;
  // Exactly one of the two is see-through here, and a goes first when that one is b.
  if (aSeeThrough != bSeeThrough) return bSeeThrough;
  return a.order < b.order;
}

// The GL copy of one mesh. `version` tells which state of the mesh it was made from; `failed`
// belongs to that version, so a mesh that could not be uploaded is not tried again until it
// changes.
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  uint32_t version = 0;
  bool failed = false;
};

// `refused` belongs to `version` too: an image that does not fit is reported once, not every
// frame. The id survives a refusal and serves the next upload that fits.
struct GpuTexture {
  GLuint id = 0;
  uint32_t version = 0;
  bool refused = false;
};

// Consecutive instances drawn with one call. For meshes `key` is that of Visible; drawUi() puts a
// GL texture id there instead and leaves `order` at 0.
struct Batch {
  uint32_t key;
  uint32_t first;
  uint32_t count;
  float order;  // of its first instance (see Visible)
};

// Copies the floats as they lie, column after column, which is also the order the shader puts them
// together in.
void copyMatrix(const Mat4& m, float* out) { std::memcpy(out, &m[0][0], 16 * sizeof(float)); }

}  // namespace

struct Renderer::Impl {
  bool ready = false;
  // Programs are built when first needed (the first frame, a loading screen, needs only the UI's);
  // Prepare builds the rest.
  GLuint meshProgram = 0, skyProgram = 0, shadowProgram = 0;
  bool meshTried = false, skyTried = false, shadowTried = false;
  UiProgram uiPrograms[kUiKinds];
  GLint meshView = -1, meshProjection = -1, meshToSun = -1, meshSunColor = -1, meshAmbient = -1, meshFogColor = -1,
        meshFog = -1;
  GLint skyForward = -1, skyRight = -1, skyUp = -1, skyTop = -1, skyBottom = -1;
  GLint shadowView = -1, shadowProjection = -1, shadowFog = -1;
  // emptyVao has no attributes, since the sky's three corners come from gl_VertexID alone.
  // instanceVbo serves all meshes and has no VAO of its own: each mesh's VAO points into it.
  GLuint emptyVao = 0, instanceVbo = 0, shadowVao = 0, shadowVbo = 0, uiVao = 0, uiVbo = 0;
  // Bytes allocated so far in each stream buffer, kept up to date by upload().
  GLsizeiptr instanceCapacity = 0, shadowCapacity = 0, uiCapacity = 0;

  std::vector<GpuMesh> meshes;
  std::vector<GpuTexture> textures;
  std::vector<Visible> visible;
  std::vector<uint32_t> keyCounts;
  std::vector<Batch> batches;
  std::vector<uint32_t> order;
  std::vector<MeshInstance> instances;
  std::vector<ShadowInstance> shadows;
  std::vector<UiInstance> ui;
  std::vector<UiRun> uiRuns;
  bool sceneDrawn = false;  // the last frame drew the camera's view
  Mat4 lastView{1}, lastProjection{1};  // of the last scene drawn
  uint64_t uiListVersion = ~uint64_t{0};  // the draw list that ui and uiRuns were made from
  // Points into `visible`, so it is stale as soon as collect() fills that list again.
  std::vector<const Visible*> receivers;
  RenderStats stats;
  // Keeps the warning about a missing UI texture to one, as the same quad is likely to come back
  // every frame.
  bool warnedTexture = false;

  // Smoothing: the frame is drawn into a multisampled buffer of our own and resolved into the
  // window's at the end. A multisampled window would do the same, but on the software rasteriser
  // asking for one costs a good 100 ms more before the first frame can show.
  int samples = 0;          // asked for; 0: draw straight into the window
  bool smoothing = false;   // the buffer below is there and complete
  bool smoothingFailed = false;
  bool smoothed = false;    // this frame goes through the buffer below
  GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
  int msaaWidth = 0, msaaHeight = 0;

  ~Impl() {
    releaseSmoothing();
    if (!ready) return;
    for (GpuMesh& m : meshes) release(m);
    for (GpuTexture& t : textures)
      if (t.id) glDeleteTextures(1, &t.id);
    glDeleteProgram(meshProgram);
    glDeleteProgram(skyProgram);
    glDeleteProgram(shadowProgram);
    for (const UiProgram& p : uiPrograms) glDeleteProgram(p.id);
    const GLuint vaos[] = {emptyVao, shadowVao, uiVao};
    glDeleteVertexArrays(3, vaos);
    const GLuint buffers[] = {instanceVbo, shadowVbo, uiVbo};
    glDeleteBuffers(3, buffers);
  }

  // Ids are zeroed, so a second call does nothing. Version, count and flag are left for gpuMesh()
  // to set.
  static void release(GpuMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    m.vao = m.vbo = m.ibo = 0;
  }

  bool init(std::string& error) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) {
      error = "no current GL context";
      return false;
    }
    int major = 0;
    if (std::sscanf(version, "OpenGL ES %d", &major) != 1 || major < 3) {
      error = std::string("OpenGL ES 3.0 is needed; the context offers \"") + version + "\"";
      return false;
    }
    // The UI program for every kind proves that the context compiles our shaders and draws the first
    // frame; the others follow when needed.
    if (!buildUiProgram(kUiAnyKind, error)) return false;

    glGenVertexArrays(1, &emptyVao);
    glGenBuffers(1, &instanceVbo);

    glGenVertexArrays(1, &shadowVao);
    glGenBuffers(1, &shadowVbo);
    glBindVertexArray(shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, shadowVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(ShadowInstance), nullptr);
    glVertexAttribDivisor(0, 1);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, sizeof(ShadowInstance),
                          reinterpret_cast<void*>(offsetof(ShadowInstance, alpha)));
    glVertexAttribDivisor(1, 1);

    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    ready = glGetError() == GL_NO_ERROR;
    if (!ready) error = "setting up the GL buffers failed";
    return ready;
  }

  // Each program once, on its first use; a failure is logged once and its pass is left out.
  bool ensure(GLuint& program, bool& tried, const char* vs, const char* fs, const char* what) {
    if (tried) return program != 0;
    tried = true;
    std::string error;
    program = link(vs, fs, error);
    if (!program) Log::Error(std::string("the ") + what + " shader cannot be built: " + error);
    return program != 0;
  }

  bool ensureMesh() {
    if (meshTried) return meshProgram != 0;
    if (!ensure(meshProgram, meshTried, kMeshVs, kMeshFs, "mesh")) return false;
    meshView = glGetUniformLocation(meshProgram, "u_view");
    meshProjection = glGetUniformLocation(meshProgram, "u_projection");
    meshToSun = glGetUniformLocation(meshProgram, "u_toSun");
    meshSunColor = glGetUniformLocation(meshProgram, "u_sunColor");
    meshAmbient = glGetUniformLocation(meshProgram, "u_ambient");
    meshFogColor = glGetUniformLocation(meshProgram, "u_fogColor");
    meshFog = glGetUniformLocation(meshProgram, "u_fog");
    return true;
  }

  bool ensureSky() {
    if (skyTried) return skyProgram != 0;
    if (!ensure(skyProgram, skyTried, kSkyVs, kSkyFs, "sky")) return false;
    skyForward = glGetUniformLocation(skyProgram, "u_forward");
    skyRight = glGetUniformLocation(skyProgram, "u_right");
    skyUp = glGetUniformLocation(skyProgram, "u_up");
    skyTop = glGetUniformLocation(skyProgram, "u_top");
    skyBottom = glGetUniformLocation(skyProgram, "u_bottom");
    return true;
  }

  bool ensureShadow() {
    if (shadowTried) return shadowProgram != 0;
    if (!ensure(shadowProgram, shadowTried, kShadowVs, kShadowFs, "shadow")) return false;
    shadowView = glGetUniformLocation(shadowProgram, "u_view");
    shadowProjection = glGetUniformLocation(shadowProgram, "u_projection");
    shadowFog = glGetUniformLocation(shadowProgram, "u_fog");
    return true;
  }

  bool buildUiProgram(uint32_t kind, std::string& error) {
    UiProgram& p = uiPrograms[kind];
    p.tried = true;
    std::string prefix = "#version 300 es\n";
    if (kind == kUiAnyKind) prefix += "#define ANY_KIND\n#define ROUNDED\n#define COVERAGE\n#define IMAGE\n";
    if (kind & kUiRounded) prefix += "#define ROUNDED\n";
    if (kind & kUiCoverage) prefix += "#define COVERAGE\n";
    if (kind & kUiImage) prefix += "#define IMAGE\n";
    p.id = link(kUiVsBody, kUiFsBody, error, prefix.c_str());
    if (!p.id) return false;
    p.screen = glGetUniformLocation(p.id, "u_screen");
    p.kind = glGetUniformLocation(p.id, "u_kind");
    glUseProgram(p.id);
    glUniform1i(glGetUniformLocation(p.id, "u_texture"), 0);
    return true;
  }

  // The program for `kind`, built on its first use; in the first frame the one for every kind.
  UiProgram* uiProgram(uint32_t kind) {
    if (firstFrame && uiPrograms[kUiAnyKind].id) return &uiPrograms[kUiAnyKind];
    UiProgram& p = uiPrograms[kind];
    if (!p.tried) {
      std::string error;
      if (!buildUiProgram(kind, error)) Log::Error("a UI shader cannot be built: " + error);
    }
    return p.id ? &p : nullptr;
  }

  // Builds the programs no frame has needed yet, so that none waits for one later.
  void prepare() {
    ensureMesh();
    ensureSky();
    ensureShadow();
    firstFrame = false;
    for (uint32_t kind : {kUiFlat, kUiRounded, kUiCoverage, kUiImage, kUiRounded | kUiImage}) uiProgram(kind);
  }

  // Uploads a mesh the first time it is drawn and again whenever it changes.
  GpuMesh* gpuMesh(MeshId id) {
    const Mesh* mesh = Mesh::Get(id);
    if (!mesh) return nullptr;
    if (static_cast<size_t>(id) >= meshes.size()) meshes.resize(id + 1);
    GpuMesh& g = meshes[id];
    const uint32_t version = Mesh::Version(id);
    // Nothing changed since the last upload. An empty mesh or one that failed is answered with
    // null here, without another try.
    if (g.version == version) return g.failed || g.indexCount == 0 ? nullptr : &g;
    release(g);
    // Noted before the upload, so that a failure too counts as the answer for this version.
    g.version = version;
    g.failed = false;
    g.indexCount = static_cast<GLsizei>(mesh->indices.size());
    if (g.indexCount == 0) return nullptr;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(MeshVertex)),
                 mesh->vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    // GL_TRUE scales the bytes to 0 … 1: 255 arrives in the shader as 1.0, 51 as 0.2.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    // The index buffer binding is stored in the VAO, so it has to be made while g.vao is bound;
    // drawBatches() then gets it by binding the VAO alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // Attributes 3 to 8 come from the instance buffer. They are only switched on here;
    // drawBatches() sets their pointers, which depend on where the batch begins.
    for (int i = 0; i < 6; ++i) {
      glEnableVertexAttribArray(3 + i);
      glVertexAttribDivisor(3 + i, 1);
    }
    glBindVertexArray(0);
    if (glGetError() != GL_NO_ERROR) {
      Log::Error("uploading mesh " + std::to_string(id) + " failed; it is not drawn");
      release(g);
      g.failed = true;
      return nullptr;
    }
    return &g;
  }

  // The GL texture of a registry image, uploaded when its pixels change; 0 when there is none.
  GLuint gpuTexture(int id) {
    Texture* t = TextureRegistry::Get(id);
    if (!t) return 0;
    if (static_cast<size_t>(id) >= textures.size()) textures.resize(id + 1);
    GpuTexture& g = textures[id];
    // A refused image gives 0 even though an older id may still be held, so a caller never gets
    // outdated pixels for it.
    if (g.version == t->version) return g.refused ? 0 : g.id;
    g.version = t->version;
    g.refused = false;
    // A negative side counts as 0, since it would otherwise wrap to a huge size_t. A 64x32 image
    // with 4 channels has to bring 8192 bytes.
    const size_t expected = static_cast<size_t>(std::max(t->width, 0)) * std::max(t->height, 0) * t->channels;
    if ((t->channels != 1 && t->channels != 4) || t->width <= 0 || t->height <= 0 || t->pixels.size() != expected) {
      Log::Error("texture " + std::to_string(id) + " refused: " + std::to_string(t->width) + "x" +
                 std::to_string(t->height) + " with " + std::to_string(t->channels) + " channels needs " +
                 std::to_string(expected) + " bytes, it has " + std::to_string(t->pixels.size()));
      g.refused = true;
      return 0;
    }
    // The id is kept when an image changes; glTexImage2D replaces its size, format and pixels
    // together.
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    // The rows have no padding. With GL's default alignment of 4, a one-channel image 30 wide
    // would be read as if its rows were 32 bytes long.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A one-channel image fills only red, which is where the UI shader looks for coverage.
    const GLint internal = t->channels == 1 ? GL_R8 : GL_RGBA8;
    const GLenum format = t->channels == 1 ? GL_RED : GL_RGBA;
    glTexImage2D(GL_TEXTURE_2D, 0, internal, t->width, t->height, 0, format, GL_UNSIGNED_BYTE, t->pixels.data());
    // There are no mipmaps, and GL's default minifying filter wants them: without this line the
    // texture would count as incomplete and not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return g.id;
  }

  // Grows a stream buffer (never shrinks it) and fills it.
  static void upload(GLuint buffer, GLsizeiptr& capacity, const void* data, GLsizeiptr size) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Growing at least doubles the buffer, so a slowly rising count does not allocate each frame:
    // from 1000 bytes, a need of 1200 allocates 2000 and a need of 5000 allocates 5000. `capacity`
    // must be the one that belongs to `buffer`.
    if (size > capacity) {
      capacity = std::max<GLsizeiptr>(size, capacity * 2);
      glBufferData(GL_ARRAY_BUFFER, capacity, nullptr, GL_STREAM_DRAW);
    }
    if (size > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, size, data);
  }

  void releaseSmoothing() {
    if (msaaFbo) glDeleteFramebuffers(1, &msaaFbo);
    const GLuint buffers[] = {msaaColor, msaaDepth};
    // GL skips the name 0, so one call does even if only one of the two was made.
    if (msaaColor || msaaDepth) glDeleteRenderbuffers(2, buffers);
    msaaFbo = msaaColor = msaaDepth = 0;
    msaaWidth = msaaHeight = 0;
    smoothing = false;
  }

  // Lasts until SetMultisamples gets a different number. Until then target() returns early, so the
  // warning is not repeated each frame.
  void giveUpSmoothing(const std::string& why) {
    Log::Warning("no smoothing: " + why + "; drawing straight into the window");
    releaseSmoothing();
    smoothingFailed = true;
  }

  // The framebuffer this frame draws into: our multisampled one (made or resized to the window's
  // size on the way) or the window's own.
  GLuint target(int width, int height) {
    if (samples <= 0 || smoothingFailed) return 0;
    // The usual case: the buffer from an earlier frame still fits the window.
    if (smoothing && msaaWidth == width && msaaHeight == height) return msaaFbo;
    releaseSmoothing();
    // A resolve needs the same format on both sides: match the window's alpha.
    GLint alpha = 0;
    // GL_BACK can only be asked about while the window's own framebuffer is bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // More samples than the context allows would be a GL error, so 8 asked for where 4 is the most
    // becomes 4. With a single sample there would be nothing to smooth.
    const int n = std::min(samples, static_cast<int>(most));
    if (n <= 1) {
      giveUpSmoothing("the context offers no multisampled buffers");
      return 0;
    }
    glGenFramebuffers(1, &msaaFbo);
    glGenRenderbuffers(1, &msaaColor);
    glGenRenderbuffers(1, &msaaDepth);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, alpha > 0 ? GL_RGBA8 : GL_RGB8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
    // Depth needs the same number of samples as the colour buffer, or the framebuffer is
    // incomplete. Its format need not match the window's, since resolve() copies colour only.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      // The window's framebuffer is bound again first, because the one being given up is about to
      // be deleted.
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      giveUpSmoothing("the multisampled buffer is incomplete (status " + std::to_string(status) + ")");
      return 0;
    }
    // Recorded only for a complete buffer; these three let the next frame of the same size return
    // early.
    msaaWidth = width;
    msaaHeight = height;
    smoothing = true;
    return msaaFbo;
  }

  // Resolves the multisampled frame into the window's framebuffer, which stays bound (for reading
  // the pixels back and for the swap).
  void resolve(int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Resolving samples demands the same rectangle on both sides, so the buffer must be exactly as
    // large as the window.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    const GLenum error = glGetError();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (error != GL_NO_ERROR) {
      // This frame then no longer counts as smoothed, and from the next one on target() gives the
      // window's framebuffer.
      smoothed = false;
      giveUpSmoothing("resolving the multisampled frame failed (GL error " + std::to_string(error) + ")");
    }
  }

  bool firstFrame = true;  // until the first frame has been drawn

  void render(int width, int height) {
    drawFrame(width, height);
    firstFrame = false;
  }

  void drawFrame(int width, int height) {
    stats = RenderStats{};
    shownSmoothed = false;
    width = std::max(width, 1);
    height = std::max(height, 1);
    buildUi(width, height);
    // A screen the UI covers whole (the loading screen, a full-screen advert) hides the scene: it
    // is not drawn at all.
    const Camera* camera = uiCovers ? nullptr : Camera::main();
    visible.clear();
    if (camera) collect(*camera);
    const bool sceneShown = camera && !visible.empty();
    if (sceneShown) collectShadows();
    const RenderSettings& rs = RenderSettings::current();
    SceneImageCache::Use use = sceneShown ? describeScene(*camera, rs, width, height) : SceneImageCache::Use::Draw;
    sceneDrawn = sceneShown;
    if (use == SceneImageCache::Use::Show && showKeptScene(width, height)) {
      drawUi(width, height);
      glBindVertexArray(0);
      return;
    }
    // Multisampling smooths the edges of the scene's meshes. The sky and the UI (whose shapes
    // smooth their own edges) gain nothing from it, so a frame without meshes, such as the loading
    // screen's, goes straight into the window; the multisampled buffer waits for the first scene.
    const GLuint into = sceneShown ? target(width, height) : 0;
    smoothed = into != 0;
    glBindFramebuffer(GL_FRAMEBUFFER, into);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(rs.skyBottom.r, rs.skyBottom.g, rs.skyBottom.b, 1);
    // A window the UI fills with opaque boxes needs no clearing.
    if (!uiCovers) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (sceneShown) {
      drawScene(*camera, rs);
      shownTriangles = stats.triangles;
      if (use != SceneImageCache::Use::Draw && sceneImage.Keep(into, width, height, windowAlpha())) keptSmoothed = smoothed;
    } else if (camera) {
      drawSkyAlone(*camera, rs);
    }
    drawUi(width, height);
    glBindVertexArray(0);
    if (smoothed) resolve(width, height);
  }

  // Everything the scene's pixels depend on, for the kept image to stand in for it while none of
  // it changes.
  SceneImageCache sceneImage;
  int shownTriangles = 0;  // of the last scene drawn, which a kept image still shows
  bool keptSmoothed = false;  // the kept image was drawn through the multisampled buffer
  bool shownSmoothed = false;  // this frame shows it
  int alphaBits = -1;      // of the window's framebuffer, once asked

  SceneImageCache::Use describeScene(const Camera& camera, const RenderSettings& rs, int width, int height) {
    static_assert(sizeof(RenderSettings) == 22 * sizeof(float), "every byte of the settings is one of theirs");
    const Mat4 view = camera.viewMatrix(), projection = camera.projectionMatrix();
    const int frame[] = {width, height, samples, smoothingFailed ? 1 : 0};
    sceneImage.Begin();
    sceneImage.Add(frame, sizeof frame);
    sceneImage.Add(&view[0][0], sizeof view);
    sceneImage.Add(&projection[0][0], sizeof projection);
    sceneImage.Add(&rs, sizeof rs);
    sceneImage.AddAll(batches);
    meshVersions.clear();
    for (const Batch& b : batches) meshVersions.push_back(Mesh::Version(static_cast<MeshId>(b.key / 2)));
    sceneImage.AddAll(meshVersions);
    sceneImage.AddAll(instances);
    sceneImage.AddAll(shadows);
    return sceneImage.Decide();
  }
  std::vector<uint32_t> meshVersions;

  // The kept image goes straight into the window, and the UI over it.
  bool showKeptScene(int width, int height) {
    glViewport(0, 0, width, height);
    if (!sceneImage.Show(width, height)) return false;
    smoothed = false;
    ++stats.drawCalls;
    stats.triangles = shownTriangles;
    stats.sceneKept = true;
    shownSmoothed = keptSmoothed;
    return true;
  }

  bool windowAlpha() {
    if (alphaBits < 0) {
      GLint bound = 0;
      glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      GLint alpha = 0;
      glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
      glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
      alphaBits = alpha;
    }
    return alphaBits > 0;
  }

  void drawScene(const Camera& camera, const RenderSettings& rs) {
    const Mat4 view = camera.viewMatrix();
    const Mat4 projection = camera.projectionMatrix();
    lastView = view;
    lastProjection = projection;
    // The visible meshes were collected before the frame began.
    const float fogScale = rs.fogEnd > rs.fogStart ? 1.0f / (rs.fogEnd - rs.fogStart) : 0.0f;
    const Vec3 toSun = -glm::normalize(rs.sunDirection);
    if (!ensureMesh()) return;
    glUseProgram(meshProgram);
    glUniformMatrix4fv(meshView, 1, GL_FALSE, &view[0][0]);
    glUniformMatrix4fv(meshProjection, 1, GL_FALSE, &projection[0][0]);
    glUniform3fv(meshToSun, 1, &toSun[0]);
    glUniform3fv(meshSunColor, 1, &rs.sunColor[0]);
    glUniform3fv(meshAmbient, 1, &rs.ambientColor[0]);
    glUniform3fv(meshFogColor, 1, &rs.fogColor[0]);
    glUniform2f(meshFog, rs.fogStart, fogScale);

    // The camera maps world +x to the right of the screen and looks along +z, a mirror of GL's own
    // axes, so outward faces (wound counter-clockwise in world terms) arrive clockwise.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    drawBatches(false);
    drawSky(camera, rs);

    drawShadows(view, projection, rs.fogStart, fogScale);

    glUseProgram(meshProgram);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawBatches(true);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
  }

  void record(FrameRecord& out) const {
    out = FrameRecord{};
    out.scene = sceneDrawn;
    if (sceneDrawn) {
      copyMatrix(lastView, out.view);
      copyMatrix(lastProjection, out.projection);
      for (const Batch& b : batches) out.batches.push_back({static_cast<int32_t>(b.key / 2), (b.key & 1) != 0, b.first, b.count});
      for (const MeshInstance& inst : instances) {
        FrameRecord::Instance& r = out.instances.emplace_back();
        std::memcpy(r.model, inst.model, sizeof r.model);
        std::memcpy(r.color, inst.color, sizeof r.color);
      }
    }
    for (const UiRun& run : uiRuns) {
      for (uint32_t i = std::max(run.first, uiCoverFrom); i < run.first + run.count; ++i) {
        const UiInstance& q = ui[i];
        FrameRecord::Quad& r = out.ui.emplace_back();
        std::memcpy(r.rect, q.rect, sizeof r.rect);
        std::memcpy(r.clip, q.clip, sizeof r.clip);
        std::memcpy(r.color, q.color, sizeof r.color);
        r.blended = run.blend;
      }
    }
  }

  // A camera with nothing in view still shows its sky.
  void drawSkyAlone(const Camera& camera, const RenderSettings& rs) {
    drawSky(camera, rs);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
  }

  void drawSky(const Camera& camera, const RenderSettings& rs) {
    if (!ensureSky()) return;
    const Mat3 basis = glm::mat3_cast(glm::normalize(camera.transform().rotation()));
    // An orthographic camera has parallel rays; it gets the gradient of a 60 degree view.
    const float halfHeight = camera.orthographic ? std::tan(glm::radians(30.0f))
                                                 : std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f);
    const Vec3 forward = basis * Vec3(0, 0, 1);
    const Vec3 right = basis * Vec3(1, 0, 0) * (halfHeight * camera.aspect());
    const Vec3 up = basis * Vec3(0, 1, 0) * halfHeight;
    // Behind everything: where the cleared depth is still the far plane's.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(skyProgram);
    glUniform3fv(skyForward, 1, &forward[0]);
    glUniform3fv(skyRight, 1, &right[0]);
    glUniform3fv(skyUp, 1, &up[0]);
    glUniform3fv(skyTop, 1, &rs.skyTop[0]);
    glUniform3fv(skyBottom, 1, &rs.skyBottom[0]);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
  }

  // Culls the renderers, groups the visible ones into batches by mesh (opaque ones nearest first,
  // see drawnBefore; no allocation once the arrays have grown), then fills the instance buffer
  // batch by batch.
  void collect(const Camera& camera) {
    const ViewVolume volume(camera);
    const Vec3 eye = camera.position(), forward = camera.forward();
    const auto& renderers = MeshRenderer::active();
    visible.clear();
    // Two keys for each mesh, one opaque and one see-through, so that a mesh used both ways gets
    // two batches.
    const size_t keys = static_cast<size_t>(Mesh::count()) * 2;
    keyCounts.assign(keys, 0);
    for (const MeshRenderer* r : renderers) {
      // Renderers without a valid mesh are passed over and not counted as culled.
      if (r->mesh < 0 || r->mesh >= Mesh::count()) continue;
      const Mesh* mesh = Mesh::Get(r->mesh);
      if (!mesh || mesh->indices.empty()) continue;
      const Bounds b = mesh->bounds().Transformed(r->transform().localToWorld());
      if (!volume.Sees(b, r->gameObject().layer())) {
        ++stats.culled;
        continue;
      }
      MeshId drawn = r->mesh;
      const float centreDepth = glm::dot(b.center - eye, forward);
      // lodMesh takes over beyond lodDistance, measured along the view and not as a straight line.
      // Culling and shadows go on using the bounds of the main mesh, so a blob does not change
      // size at the switch.
      if (r->lodMesh >= 0 && r->lodMesh < Mesh::count() && centreDepth > r->lodDistance) drawn = r->lodMesh;
      const bool seeThrough = r->material.transparent();
      // Mesh 5 gets key 10 when opaque and 11 when see-through; key / 2 gives the mesh back in
      // drawBatches().
      const uint32_t key = static_cast<uint32_t>(drawn) * 2 + (seeThrough ? 1 : 0);
      // The second term is how far the box reaches toward the camera: looking along +z, a box
      // centred 10 ahead with extents (1, 2, 3) begins at 10 - 3 = 7.
      const float nearest = centreDepth - glm::dot(b.extents, glm::abs(forward));
      visible.push_back({r, b, key, seeThrough ? static_cast<float>(visible.size()) : nearest});
      ++keyCounts[key];
    }
    // Each batch's instances nearest first, and the opaque batches by their nearest instance.
    std::sort(visible.begin(), visible.end(), drawnBefore);
    batches.clear();
    // Batches are laid out in the order in which their keys first turn up. Sorted keys 10, 6, 10
    // give batch 10 at place 0 with two instances and batch 6 at place 2 with one.
    uint32_t offset = 0;
    for (const Visible& v : visible) {
      if (keyCounts[v.key] == 0) continue;  // its batch is placed already
      const uint32_t n = keyCounts[v.key];
      batches.push_back({v.key, offset, n, v.order});
      keyCounts[v.key] = 0;
      offset += n;
    }
    // See-through batches keep the order of their meshes, as they always blended.
    const auto firstSeeThrough =
        std::find_if(batches.begin(), batches.end(), [](const Batch& batch) { return (batch.key & 1) != 0; });
    // Places in the instance buffer are already given out, and each batch carries its own, so this
    // sort changes only the order of drawing.
    std::sort(firstSeeThrough, batches.end(), [](const Batch& a, const Batch& b) { return a.key < b.key; });
    // From here on, a key's count is the next free place of its batch.
    for (const Batch& batch : batches) keyCounts[batch.key] = batch.first;
    instances.resize(visible.size());
    for (const Visible& v : visible) {
      // In the example above, the first and third entries go to places 0 and 1 and the second to
      // place 2. As the list is walked in sorted order, each batch keeps that order inside.
      MeshInstance& inst = instances[keyCounts[v.key]++];
      copyMatrix(v.renderer->transform().localToWorld(), inst.model);
      const Material& m = v.renderer->material;
      std::memcpy(inst.color, &m.color[0], sizeof inst.color);
      inst.emission[0] = m.emission.r;
      inst.emission[1] = m.emission.g;
      inst.emission[2] = m.emission.b;
      // Fills up the vec4; the shader reads only rgb.
      inst.emission[3] = 0;
    }
    // Filled once for the frame; both calls of drawBatches() read from it.
    upload(instanceVbo, instanceCapacity, instances.data(),
           static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)));
    stats.instances = static_cast<int>(visible.size());
  }

  // Called twice a frame, for the opaque batches and then for the see-through ones. A mesh that
  // cannot be uploaded is skipped, and its instances stay in the buffer undrawn.
  void drawBatches(bool seeThrough) {
    for (const Batch& b : batches) {
      if (((b.key & 1) != 0) != seeThrough) continue;
      const MeshId id = static_cast<MeshId>(b.key / 2);
      GpuMesh* g = gpuMesh(id);
      if (!g) continue;
      glBindVertexArray(g->vao);
      // glVertexAttribPointer remembers the buffer bound at this moment, so the instance buffer
      // has to be bound before the pointers are set.
      glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
      // ES 3.0 has no draw call that starts at a given instance, so the start goes into the
      // pointers: a batch whose first instance is 10 begins at byte 960.
      const size_t base = static_cast<size_t>(b.first) * sizeof(MeshInstance);
      for (int i = 0; i < 4; ++i)
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<void*>(base + i * 4 * sizeof(float)));
      glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                            reinterpret_cast<void*>(base + offsetof(MeshInstance, color)));
      glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                            reinterpret_cast<void*>(base + offsetof(MeshInstance, emission)));
      glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
      ++stats.drawCalls;
      stats.triangles += g->indexCount / 3 * static_cast<int>(b.count);
    }
  }

  // Each caster gets a blob on the highest receiving surface under its centre, fading as it rises.
  void collectShadows() {
    const RenderSettings& rs = RenderSettings::current();
    shadows.clear();
    receivers.clear();
    for (const Visible& v : visible)
      if (v.renderer->receivesShadows && !v.renderer->castsShadow && !v.renderer->material.transparent())
        receivers.push_back(&v);
    constexpr float kStandingTolerance = 0.3f;  // a foot may dip a little into what it stands on
    for (const Visible& v : visible) {
      if (!v.renderer->castsShadow) continue;
      const Vec3 c = v.bounds.center;
      const float bottom = c.y - v.bounds.extents.y;
      float surface = -1e30f;
      for (const Visible* r : receivers) {
        const Vec3 lo = r->bounds.min(), hi = r->bounds.max();
        if (c.x < lo.x || c.x > hi.x || c.z < lo.z || c.z > hi.z) continue;
        if (hi.y <= bottom + kStandingTolerance && hi.y > surface) surface = hi.y;
      }
      if (surface < -1e29f) continue;
      const float height = std::max(bottom - surface, 0.0f);
      const float fade = rs.shadowFadeHeight > 0 ? 1.0f - height / rs.shadowFadeHeight : 1.0f;
      if (fade <= 0) continue;
      const float radius = std::max(v.bounds.extents.x, v.bounds.extents.z) * 1.15f * (0.7f + 0.3f * fade);
      shadows.push_back({{c.x, surface + 0.02f, c.z, radius}, rs.shadowStrength * fade});
    }
    stats.shadows = static_cast<int>(shadows.size());
  }

  void drawShadows(const Mat4& view, const Mat4& projection, float fogStart, float fogScale) {
    if (shadows.empty() || !ensureShadow()) return;
    upload(shadowVbo, shadowCapacity, shadows.data(), static_cast<GLsizeiptr>(shadows.size() * sizeof(ShadowInstance)));
    glUseProgram(shadowProgram);
    glUniformMatrix4fv(shadowView, 1, GL_FALSE, &view[0][0]);
    glUniformMatrix4fv(shadowProjection, 1, GL_FALSE, &projection[0][0]);
    glUniform2f(shadowFog, fogStart, fogScale);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -2);
    glBindVertexArray(shadowVao);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(shadows.size()));
    ++stats.drawCalls;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
  }

  // The UI list in order, cut into runs of quads of the same kind, texture and blending, each one
  // draw. Made again only when the list, a texture it shows or the window's size changes.
  uint64_t uiUsedWidth = 0, uiUsedHeight = 0;
  uint32_t uiCoverFrom = 0;  // the first instance drawn: the last one that covers the screen whole
  bool uiCovers = false;

  bool uiTexturesCurrent() const {
    for (const UiRun& run : uiRuns) {
      if (run.texture < 0) continue;
      const Texture* t = TextureRegistry::Get(run.texture);
      if (!t || t->version != run.textureVersion) return false;
    }
    return true;
  }

  // The large opaque flat boxes the UI draws, clipped to the window: when together they fill it,
  // the scene is not drawn at all.
  struct Box {
    float x0, y0, x1, y1;
  };
  std::vector<Box> occluders;
  std::vector<float> coverEdges;
  std::vector<std::pair<float, float>> coverSpans;
  int uiListQuads = 0, uiListQuadsHidden = 0;  // the list's quads made into instances, and those under a cover
  // A box smaller than this share of the window does not count toward filling it, and a rounded
  // box smaller than it is not cut in pieces: it saves less than its extra draw costs.
  static constexpr float kOccluderShare = 1.0f / 64;

  void buildUi(int width, int height) {
    const UiDrawList& list = UiDrawList::Current();
    const uint64_t w = static_cast<uint64_t>(width), h = static_cast<uint64_t>(height);
    if (list.version() == uiListVersion && w == uiUsedWidth && h == uiUsedHeight && uiTexturesCurrent()) return;
    uiListVersion = list.version();
    uiUsedWidth = w;
    uiUsedHeight = h;
    ui.clear();
    uiRuns.clear();
    occluders.clear();
    uiCoverFrom = 0;
    uiCovers = false;
    uiListQuads = uiListQuadsHidden = 0;
    for (const UiQuad& q : list.quads()) {
      uint32_t kind = q.cornerRadius > 0 ? kUiRounded : kUiFlat;
      GLuint tex = 0;
      uint32_t textureVersion = 0;
      if (q.texture >= 0) {
        tex = gpuTexture(q.texture);
        if (!tex) {
          if (!warnedTexture) Log::Warning("a UI quad names texture " + std::to_string(q.texture) + ", which is not there; skipped");
          warnedTexture = true;
          continue;
        }
        const Texture* t = TextureRegistry::Get(q.texture);
        kind |= t->channels == 1 ? kUiCoverage : kUiImage;
        textureVersion = t->version;
      }
      if (kind == kUiRounded) pushRounded(q, width, height);
      else pushQuad(q, kind, tex, textureVersion, width, height);
      ++uiListQuads;
    }
    uiCovers = uiCovers || fillsWindow(static_cast<float>(width), static_cast<float>(height));
    if (!ui.empty()) upload(uiVbo, uiCapacity, ui.data(), static_cast<GLsizeiptr>(ui.size() * sizeof(UiInstance)));
  }

  void pushQuad(const UiQuad& q, uint32_t kind, GLuint tex, uint32_t textureVersion, int width, int height) {
    const bool opaque = kind == kUiFlat && q.color.a >= 1;
    if (opaque) {
      if (coversScreen(q, width, height)) {
        uiCoverFrom = static_cast<uint32_t>(ui.size());
        uiListQuadsHidden = uiListQuads;
        uiCovers = true;
      }
      noteOccluder(q, width, height);
    }
    if (uiRuns.empty() || uiRuns.back().kind != kind || uiRuns.back().gl != tex || uiRuns.back().blend == opaque)
      uiRuns.push_back({kind, !opaque, q.texture, textureVersion, tex, static_cast<uint32_t>(ui.size()), 0});
    ++uiRuns.back().count;
    ui.push_back({{q.min.x, q.min.y, q.max.x, q.max.y},
                  {q.uvMin.x, q.uvMin.y, q.uvMax.x, q.uvMax.y},
                  {q.color.r, q.color.g, q.color.b, q.color.a},
                  {q.clip.x, q.clip.y, q.clip.z, q.clip.w},
                  q.cornerRadius});
  }

  // A rounded box is flat but for its corners and a pixel along its edges, where the corners'
  // curve and the edges' smoothing are: the flat inside goes to the flat program (unblended when
  // opaque), and only the rim pays for the distance field. Each piece is the whole box cut by a
  // clip rectangle, so the rim's shading is the whole box's and the pieces tile it exactly.
  void pushRounded(const UiQuad& q, int width, int height) {
    constexpr float kRim = 1;  // pixels of smoothing along a straight edge
    const float x0 = q.min.x, y0 = q.min.y, x1 = q.max.x, y1 = q.max.y;
    const float r = std::min(q.cornerRadius, std::min(x1 - x0, y1 - y0) * 0.5f);
    // A small box saves less on its fragments than its extra draw costs.
    const float window = static_cast<float>(width) * static_cast<float>(height);
    if (r < kRim || x1 - x0 < 4 * kRim || y1 - y0 < 4 * kRim || (x1 - x0) * (y1 - y0) < kOccluderShare * window) {
      pushQuad(q, kUiRounded, 0, 0, width, height);
      return;
    }
    auto piece = [&](uint32_t kind, float a, float b, float c, float d) {
      UiQuad p = q;
      p.clip = Vec4(std::max(q.clip.x, a), std::max(q.clip.y, b), std::min(q.clip.z, c), std::min(q.clip.w, d));
      if (p.clip.z <= p.clip.x || p.clip.w <= p.clip.y) return;
      if (kind == kUiFlat) p.cornerRadius = 0;
      pushQuad(p, kind, 0, 0, width, height);
    };
    // The flat inside: the middle column and the two side bands between the corners.
    piece(kUiFlat, x0 + r, y0 + kRim, x1 - r, y1 - kRim);
    piece(kUiFlat, x0 + kRim, y0 + r, x0 + r, y1 - r);
    piece(kUiFlat, x1 - r, y0 + r, x1 - kRim, y1 - r);
    // The rim: the four corners and the four edges' outer pixel.
    piece(kUiRounded, x0, y0, x0 + r, y0 + r);
    piece(kUiRounded, x1 - r, y0, x1, y0 + r);
    piece(kUiRounded, x0, y1 - r, x0 + r, y1);
    piece(kUiRounded, x1 - r, y1 - r, x1, y1);
    piece(kUiRounded, x0 + r, y0, x1 - r, y0 + kRim);
    piece(kUiRounded, x0 + r, y1 - kRim, x1 - r, y1);
    piece(kUiRounded, x0, y0 + r, x0 + kRim, y1 - r);
    piece(kUiRounded, x1 - kRim, y0 + r, x1, y1 - r);
  }

  void noteOccluder(const UiQuad& q, int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const Box b{std::max({q.min.x, q.clip.x, 0.f}), std::max({q.min.y, q.clip.y, 0.f}), std::min({q.max.x, q.clip.z, w}),
                std::min({q.max.y, q.clip.w, h})};
    if (b.x1 <= b.x0 || b.y1 <= b.y0 || (b.x1 - b.x0) * (b.y1 - b.y0) < kOccluderShare * w * h) return;
    occluders.push_back(b);
  }

  // Whether the occluders together fill the window: cut into columns at each one's left and right
  // edge, every column's occluders must close its whole height.
  bool fillsWindow(float w, float h) {
    if (occluders.empty()) return false;
    coverEdges.clear();
    coverEdges.push_back(0);
    coverEdges.push_back(w);
    for (const Box& b : occluders) {
      coverEdges.push_back(b.x0);
      coverEdges.push_back(b.x1);
    }
    std::sort(coverEdges.begin(), coverEdges.end());
    for (size_t i = 0; i + 1 < coverEdges.size(); ++i) {
      const float a = coverEdges[i], b = coverEdges[i + 1];
      if (b <= a || b <= 0 || a >= w) continue;
      coverSpans.clear();
      for (const Box& o : occluders)
        if (o.x0 <= a && o.x1 >= b) coverSpans.push_back({o.y0, o.y1});
      std::sort(coverSpans.begin(), coverSpans.end());
      float reached = 0;
      for (const auto& [lo, hi] : coverSpans) {
        if (lo > reached) break;
        reached = std::max(reached, hi);
      }
      if (reached < h) return false;
    }
    return true;
  }

  void setScreen(UiProgram& program, int width, int height) {
    if (program.width == width && program.height == height) return;
    glUniform2f(program.screen, static_cast<float>(width), static_cast<float>(height));
    program.width = width;
    program.height = height;
  }

  void bindUiInstances(uint32_t first) {
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    for (int i = 0; i < 5; ++i) {
      glEnableVertexAttribArray(i);
      glVertexAttribDivisor(i, 1);
    }
    const size_t base = static_cast<size_t>(first) * sizeof(UiInstance);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(UiInstance), reinterpret_cast<void*>(base + offsetof(UiInstance, rect)));
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(UiInstance), reinterpret_cast<void*>(base + offsetof(UiInstance, uv)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiInstance), reinterpret_cast<void*>(base + offsetof(UiInstance, color)));
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(UiInstance), reinterpret_cast<void*>(base + offsetof(UiInstance, clip)));
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, sizeof(UiInstance), reinterpret_cast<void*>(base + offsetof(UiInstance, radius)));
  }

  static bool coversScreen(const UiQuad& q, int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    return q.min.x <= 0 && q.min.y <= 0 && q.max.x >= w && q.max.y >= h && q.clip.x <= 0 && q.clip.y <= 0 &&
           q.clip.z >= w && q.clip.w >= h;
  }

  void drawUi(int width, int height) {
    stats.uiQuads = uiListQuads - uiListQuadsHidden;
    if (ui.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    GLuint used = 0;
    int blending = -1;
    for (const UiRun& run : uiRuns) {
      if (run.first + run.count <= uiCoverFrom) continue;  // under a quad that hides the screen
      const uint32_t first = std::max(run.first, uiCoverFrom);
      const uint32_t count = run.first + run.count - first;
      UiProgram* program = uiProgram(run.kind);
      if (!program) continue;
      if (program->id != used) {
        glUseProgram(program->id);
        used = program->id;
      }
      setScreen(*program, width, height);
      if (program->kind >= 0 && program->kindSet != static_cast<int>(run.kind)) {
        glUniform1i(program->kind, static_cast<GLint>(run.kind));
        program->kindSet = static_cast<int>(run.kind);
      }
      if (static_cast<int>(run.blend) != blending) {
        if (run.blend) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
        blending = run.blend;
      }
      bindUiInstances(first);
      if (run.gl) glBindTexture(GL_TEXTURE_2D, run.gl);
      glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(count));
      ++stats.drawCalls;
    }
    glDisable(GL_BLEND);
  }
};

// Makes no GL call, so a Renderer may exist before there is a context.
Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr can delete Impl only where its full definition is known.
Renderer::~Renderer() = default;

// After a success, further calls change nothing. After a failure, a new Impl starts clean; only
// the number of samples is carried over, so SetMultisamples may also be called before Init.
bool Renderer::Init(std::string& error) {
  DriverAllocationScope driverScope;
  if (impl_->ready) return true;
  const int samples = impl_->samples;
  impl_ = std::make_unique<Impl>();
  impl_->samples = samples;
  return impl_->init(error);
}

bool Renderer::ready() const { return impl_->ready; }

// Only notes the number and drops the old buffer; target() makes a new one at the next frame that
// shows meshes. Asking for the same number again returns early, and so does not retry smoothing
// that has failed.
void Renderer::SetMultisamples(int samples) {
  DriverAllocationScope driverScope;
  Impl& r = *impl_;
  if (samples == r.samples) return;
  r.releaseSmoothing();
  r.samples = std::max(samples, 0);
  r.smoothingFailed = false;
}

bool Renderer::smoothing() const { return impl_->smoothed || impl_->shownSmoothed; }

namespace {

// Mesa's llvmpipe and softpipe (and its old swrast, "Software Rasterizer") and SwiftShader draw on
// the CPU, where every extra sample costs its full share of fragment work.
bool softwareRasteriser(std::string_view glRenderer) {
  std::string lower(glRenderer);
  // The cast matters: tolower is undefined for negative values, which a plain char may hold.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* name : {"llvmpipe", "softpipe", "software rasterizer", "swiftshader"})
    if (lower.find(name) != std::string::npos) return true;
  return false;
}

}  // namespace

// A setting of 0 or more is taken as it is, 0 being off. A negative one leaves the choice to the
// renderer's name: no samples on the CPU, 4 otherwise.
int Renderer::ChooseMultisamples(std::string_view glRenderer, int setting) {
  if (setting >= 0) return setting;
  return softwareRasteriser(glRenderer) ? 0 : 4;
}

int Renderer::SetMultisamplesFor(int setting) {
  const GLubyte* name = impl_->ready ? glGetString(GL_RENDERER) : nullptr;
  const std::string gpu = name ? reinterpret_cast<const char*>(name) : "";
  const int samples = ChooseMultisamples(gpu, setting);
  std::string why = setting >= 0 ? "as msaa_samples sets"
                    : samples == 0 ? "a software rasteriser; --set msaa_samples=4 to smooth anyway"
                                   : "msaa_samples auto";
  Log::Info("renderer \"" + gpu + "\": smoothing " + (samples > 0 ? std::to_string(samples) + "x" : std::string("off")) +
            " (" + why + ")");
  SetMultisamples(samples);
  // The number asked for; target() may still lower it to what the context allows.
  return samples;
}

void Renderer::Prepare() {
  DriverAllocationScope driverScope;
  if (impl_->ready) impl_->prepare();
}

void Renderer::Render(int width, int height) {
  DriverAllocationScope driverScope;
  if (impl_->ready) impl_->render(width, height);
}

// The reference leads into Impl, where the next Render overwrites the counts; copy them to compare
// frames.
const RenderStats& Renderer::stats() const { return impl_->stats; }

void Renderer::Record(FrameRecord& out) const { impl_->record(out); }

void Renderer::Finish() {
  DriverAllocationScope driverScope;
  if (!impl_->ready) return;
#if defined(__EMSCRIPTEN__)
  // A browser may return from finish() before its GPU process has drawn; reading a pixel back
  // waits until it has.
  uint8_t pixel[4];
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
#else
  glFinish();
#endif
}

// Reads the window's framebuffer, which render() leaves bound whether or not the frame was
// smoothed. It belongs between Render and the swap, after which the back buffer's content is no
// longer defined.
bool Renderer::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) {
  DriverAllocationScope driverScope;
  if (!impl_->ready || width <= 0 || height <= 0) return false;
  // Four bytes a pixel. The flip at the end swaps row y with row height - 1 - y: of 5 rows, 0 and
  // 4 change places, then 1 and 3, and the middle one stays.
  const size_t row = static_cast<size_t>(width) * 4;
  rgba.resize(row * height);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // By now `rgba` has its new size even if the read failed; only the early return above leaves it
  // untouched.
  if (glGetError() != GL_NO_ERROR) return false;
  // GL gives the bottom row first; images start at the top.
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(rgba.begin() + y * row, rgba.begin() + (y + 1) * row, rgba.begin() + (height - 1 - y) * row);
  return true;
}

}  // namespace rr
