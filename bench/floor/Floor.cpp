// rr_floor: the least a program needs to do what a frame of the game does, in plain SDL2 and
// OpenGL ES 3.0 and nothing of the game's own, so that the game's figures can be read as ratios
// to it measured in the same run on the same machine.
//
//   rr_floor --first-frame [--width W --height H]
//       opens a window (offscreen under SDL_VIDEODRIVER=offscreen), builds one program, draws and
//       shows one frame, prints "first frame on screen (monotonic clock T s)" on stderr and exits.
//   rr_floor --replay FILE [--frames N]
//       replays the frame load that `railrush --bench-render N --bench-load-out FILE` wrote, offscreen,
//       N frames (300 by default): the same meshes and instances in the same draws, depth tested
//       and culled as the game does, each fragment only its colour (no light, fog, sky or shadows),
//       then the UI quads as flat boxes, blended where the game blends. Prints the frame median and
//       99th percentile, timed from the first call to the end of glFinish, as the game's benchmark.
#include <GLES3/gl3.h>
#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "LoadFile.h"

namespace {

using floorbench::Load;

// Locations 0 and 1 advance per vertex and 2 to 6 per instance: four matrix columns and a colour,
// 20 floats in all. drawBatches hard-codes these numbers and that stride, so the two must change
// together.
constexpr const char* kMeshVs = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec4 i_model0;
layout(location = 3) in vec4 i_model1;
layout(location = 4) in vec4 i_model2;
layout(location = 5) in vec4 i_model3;
layout(location = 6) in vec4 i_color;
uniform mat4 u_viewProjection;
flat out vec4 v_color;
void main() {
  v_color = a_color * i_color;
  gl_Position = u_viewProjection * (mat4(i_model0, i_model1, i_model2, i_model3) * vec4(a_position, 1.0));
}
)";

// No vertex buffer holds corners: gl_VertexID 0 to 3 gives (0,0), (1,0), (0,1), (1,1), a triangle
// strip. Clipping is done by intersecting the rectangles here, and the outer max collapses a quad
// lying wholly outside its clip to zero size, so it draws nothing. Pixels count from the bottom
// left: x = 54 on a 540 wide screen becomes 54 / 540 * 2 - 1 = -0.8.
constexpr const char* kQuadVs = R"(#version 300 es
layout(location = 0) in vec4 i_rect;
layout(location = 1) in vec4 i_clip;
layout(location = 2) in vec4 i_color;
uniform vec2 u_screen;
flat out vec4 v_color;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  vec2 lo = max(i_rect.xy, i_clip.xy);
  vec2 hi = max(lo, min(i_rect.zw, i_clip.zw));
  v_color = i_color;
  gl_Position = vec4(mix(lo, hi, corner) / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Shared by both programs. The flat qualifier has to match the one in each vertex shader, or the
// program does not link.
constexpr const char* kColorFs = R"(#version 300 es
precision mediump float;
flat in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";

// Ends the process on failure, so program() attaches the result without checking it.
GLuint compile(GLenum type, const char* source) {
  const GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    std::fprintf(stderr, "rr_floor: a shader does not compile: %s\n", log);
    std::exit(1);
  }
  return s;
}

GLuint program(const char* vs, const char* fs) {
  const GLuint p = glCreateProgram();
  glAttachShader(p, compile(GL_VERTEX_SHADER, vs));
  glAttachShader(p, compile(GL_FRAGMENT_SHADER, fs));
  glLinkProgram(p);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    std::fprintf(stderr, "rr_floor: a program does not link\n");
    std::exit(1);
  }
  return p;
}

// Both handles are set whenever open() returns, since it exits the process otherwise; close()
// releases them.
struct Context {
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
};

// The same context the game asks for: GLES 3.0, RGB8, a 24-bit depth buffer, double-buffered.
Context open(int width, int height, bool offscreen) {
  // The hint has to come before SDL_Init, which is where the video driver is chosen.
  if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "rr_floor: no display: %s\n", SDL_GetError());
    std::exit(1);
  }
  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Context c;
  c.window = SDL_CreateWindow("rr_floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
  // A failed window leaves gl null too, so the one check below covers both failures.
  if (c.window) c.gl = SDL_GL_CreateContext(c.window);
  if (!c.gl) {
    std::fprintf(stderr, "rr_floor: no GLES 3.0 context: %s\n", SDL_GetError());
    std::exit(1);
  }
  SDL_GL_MakeCurrent(c.window, c.gl);
  // Swaps do not wait for the display's refresh, which would otherwise pace the frames.
  SDL_GL_SetSwapInterval(0);
  return c;
}

void close(Context& c) {
  SDL_GL_DeleteContext(c.gl);
  SDL_DestroyWindow(c.window);
  SDL_Quit();
}

// Draws the bar from constant attributes with no buffers at all, then reports the time in the form
// the startup benchmark parses. Context creation and shader building all fall before the reported
// moment.
int firstFrame(int width, int height) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  Context c = open(width, height, driver && std::strcmp(driver, "offscreen") == 0);
  const GLuint quad = program(kQuadVs, kColorFs);
  // No attribute array is enabled in this vertex array, so every vertex reads the constant values
  // set by glVertexAttrib4f below.
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glViewport(0, 0, width, height);
  glClearColor(0.08f, 0.13f, 0.24f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // One bar, as the game's first frame shows its loading bar.
  glUseProgram(quad);
  glUniform2f(glGetUniformLocation(quad, "u_screen"), static_cast<float>(width), static_cast<float>(height));
  // Rectangle as left, bottom, right, top in pixels: at 540 by 960 it runs from (54, 192) to (486,
  // 230.4). The clip that follows is the whole screen, so nothing is cut off.
  glVertexAttrib4f(0, width * 0.1f, height * 0.2f, width * 0.9f, height * 0.24f);
  glVertexAttrib4f(1, 0, 0, static_cast<float>(width), static_cast<float>(height));
  glVertexAttrib4f(2, 1, 0.75f, 0.1f, 1);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  SDL_GL_SwapWindow(c.window);
  // Read after the swap returns and before teardown. The monotonic clock is shared by all
  // processes, so a launcher can subtract its own earlier reading from this one.
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // The startup benchmark searches its child's stderr for "(monotonic clock " and parses the
  // number right after it, so both the wording and the stream matter.
  std::fprintf(stderr, "first frame on screen (monotonic clock %.6f s)\n", static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9);
  close(c);
  return 0;
}

// Parallel lists: vaos and indexCounts go by mesh index, instanceBuffers by batch index, quadRuns
// and quadRunBlended by run. triangles is summed once in upload, while drawCalls is reset by
// replay for each frame.
struct GpuLoad {
  std::vector<GLuint> vaos;
  std::vector<GLsizei> indexCounts;
  std::vector<GLuint> instanceBuffers;  // one per batch
  GLuint quadVao = 0, quadBuffer = 0;
  std::vector<std::pair<uint32_t, uint32_t>> quadRuns;  // first, count of quads blended alike
  std::vector<bool> quadRunBlended;
  int triangles = 0, drawCalls = 0;
};

// Needs a current context. Meshes go first because the batches look up their index counts, and all
// data is uploaded once so that the timed frames only draw.
GpuLoad upload(const Load& load) {
  GpuLoad g;
  for (const floorbench::LoadMesh& m : load.meshes) {
    GLuint vao = 0, buffers[3] = {};
    glGenVertexArrays(1, &vao);
    glGenBuffers(3, buffers);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.positions.size() * sizeof(float)), m.positions.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.colors.size() * sizeof(uint32_t)), m.colors.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(1);
    // Each colour is four bytes packed in a uint32_t; normalising maps 0 to 255 onto 0.0 to 1.0
    // for the shader's vec4.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, nullptr);
    // The vertex array records this index buffer binding, so drawBatches only has to bind the
    // vertex array to get the indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[2]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)), m.indices.data(),
                 GL_STATIC_DRAW);
    g.vaos.push_back(vao);
    g.indexCounts.push_back(static_cast<GLsizei>(m.indices.size()));
  }
  // Each batch's instances in a buffer of its own, bound to its mesh's vertex array per draw.
  for (const floorbench::LoadBatch& b : load.batches) {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.instances.size() * sizeof(float)), b.instances.data(), GL_STATIC_DRAW);
    g.instanceBuffers.push_back(buffer);
    // For example, a mesh of 36 indices drawn for 10 instances adds 36 / 3 * 10 = 120 triangles.
    g.triangles += g.indexCounts[static_cast<size_t>(b.mesh)] / 3 * b.count();
  }
  std::vector<float> quads;
  for (size_t i = 0; i < load.quads.size(); ++i) {
    const floorbench::LoadQuad& q = load.quads[i];
    // Twelve floats per quad, in the order of the quad shader's locations: rectangle, clip,
    // colour. drawQuads relies on this layout.
    quads.insert(quads.end(), q.rect, q.rect + 4);
    quads.insert(quads.end(), q.clip, q.clip + 4);
    quads.insert(quads.end(), q.color, q.color + 4);
    // Only neighbours are merged, which keeps the painting order that overlapping quads depend on.
    // Flags blended, blended, opaque, blended give the runs (0, 2), (2, 1) and (3, 1).
    if (g.quadRuns.empty() || g.quadRunBlended.back() != q.blended) {
      g.quadRuns.push_back({static_cast<uint32_t>(i), 0});
      g.quadRunBlended.push_back(q.blended);
    }
    ++g.quadRuns.back().second;
  }
  glGenVertexArrays(1, &g.quadVao);
  glGenBuffers(1, &g.quadBuffer);
  glBindVertexArray(g.quadVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.quadBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(float)), quads.data(), GL_STATIC_DRAW);
  // The divisor makes one set of values serve all four corners of a quad. The pointers are left to
  // drawQuads, because each run starts at a different offset.
  for (GLuint i = 0; i < 3; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribDivisor(i, 1);
  }
  glBindVertexArray(0);
  return g;
}

// Draws one of the two passes. The loop still walks the whole batch list, so that i stays the
// right index into instanceBuffers.
void drawBatches(const Load& load, GpuLoad& g, bool seeThrough) {
  for (size_t i = 0; i < load.batches.size(); ++i) {
    const floorbench::LoadBatch& b = load.batches[i];
    if (b.seeThrough != seeThrough) continue;
    glBindVertexArray(g.vaos[static_cast<size_t>(b.mesh)]);
    // glVertexAttribPointer captures the buffer bound at the time of the call. Batches of the same
    // mesh share its vertex array, so the instance attributes must be pointed at this batch's
    // buffer before each draw.
    glBindBuffer(GL_ARRAY_BUFFER, g.instanceBuffers[i]);
    for (GLuint a = 0; a < 5; ++a) {
      glEnableVertexAttribArray(2 + a);
      glVertexAttribDivisor(2 + a, 1);
      // An instance takes 20 floats, 80 bytes; the five attributes start at bytes 0, 16, 32, 48
      // and 64.
      glVertexAttribPointer(2 + a, 4, GL_FLOAT, GL_FALSE, 20 * sizeof(float), reinterpret_cast<void*>(a * 4 * sizeof(float)));
    }
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCounts[static_cast<size_t>(b.mesh)], GL_UNSIGNED_INT, nullptr, b.count());
    ++g.drawCalls;
  }
}

// Issues one instanced draw per run, in list order, switching blending between runs. Blending is
// off again on return, so the next frame's opaque pass starts without it.
void drawQuads(GpuLoad& g) {
  glBindVertexArray(g.quadVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.quadBuffer);
  for (size_t r = 0; r < g.quadRuns.size(); ++r) {
    if (g.quadRunBlended[r]) glEnable(GL_BLEND);
    else glDisable(GL_BLEND);
    // OpenGL ES 3.0 draws have no first-instance argument, so the run's start goes into the
    // pointers instead: a run beginning at quad 2 starts at 2 * 48 = 96 bytes.
    const size_t base = g.quadRuns[r].first * 12 * sizeof(float);
    for (GLuint a = 0; a < 3; ++a)
      glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, 12 * sizeof(float), reinterpret_cast<void*>(base + a * 4 * sizeof(float)));
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(g.quadRuns[r].second));
    ++g.drawCalls;
  }
  glDisable(GL_BLEND);
}

// Element (row r, column c) sits at c * 4 + r. out must not overlap a or b, since it is written
// while they are still being read.
void multiply(const float* a, const float* b, float* out) {  // column-major a × b
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a[k * 4 + r] * b[c * 4 + k];
      out[c * 4 + r] = s;
    }
}

// Sorts its own copy, so the caller's order survives. With 300 values, p = 50 picks index 150 and
// p = 99 index 297; the min keeps p = 100 in range. v must not be empty.
double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p / 100.0 * static_cast<double>(v.size())))];
}

// Size, camera and geometry all come from the load file, which is read before any window is
// opened. Returns 1 if it cannot be read.
int replay(const std::string& path, int frames) {
  Load load;
  std::string error;
  if (!floorbench::ReadLoad(path, load, error)) {
    std::fprintf(stderr, "rr_floor: %s\n", error.c_str());
    return 1;
  }
  Context c = open(load.width, load.height, true);
  const GLuint mesh = program(kMeshVs, kColorFs);
  const GLuint quad = program(kQuadVs, kColorFs);
  float viewProjection[16];
  // Projection times view, so the view is applied to a point first. The camera is fixed for the
  // replay, so this uniform is set once and stays with its program.
  multiply(load.projection, load.view, viewProjection);
  glUseProgram(mesh);
  glUniformMatrix4fv(glGetUniformLocation(mesh, "u_viewProjection"), 1, GL_FALSE, viewProjection);
  glUseProgram(quad);
  glUniform2f(glGetUniformLocation(quad, "u_screen"), static_cast<float>(load.width), static_cast<float>(load.height));
  GpuLoad g = upload(load);
  glViewport(0, 0, load.width, load.height);
  glClearColor(0.5f, 0.7f, 0.9f, 1);
  // Alpha has its own source factor, so that blending over an opaque pixel keeps it opaque: source
  // alpha 0.5 over 1 gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // The game's camera mirrors GL's x axis, so its outward faces arrive clockwise.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);

  // These first frames are drawn like the others but left out of the figures, so one-time driver
  // work does not weigh on them.
  constexpr int kWarmup = 10;
  std::vector<double> times;
  for (int f = 0; f < kWarmup + frames; ++f) {
    g.drawCalls = 0;
    const auto start = std::chrono::steady_clock::now();
    // glClear obeys the depth mask, and the see-through pass of the previous frame left it off;
    // without this line the old depths would remain.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (load.scene) {
      glUseProgram(mesh);
      glEnable(GL_DEPTH_TEST);
      glEnable(GL_CULL_FACE);
      drawBatches(load, g, false);
      glEnable(GL_BLEND);
      // See-through batches come after the opaque ones and are still tested against their depth,
      // but do not write their own, so they cannot hide one another.
      glDepthMask(GL_FALSE);
      drawBatches(load, g, true);
      glDisable(GL_BLEND);
      glDisable(GL_CULL_FACE);
      glDisable(GL_DEPTH_TEST);
    }
    glUseProgram(quad);
    drawQuads(g);
    // Waits until the GPU has finished, so the time covers the rendering and not just the issuing
    // of commands. The swap is left outside the measurement.
    glFinish();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (f >= kWarmup) times.push_back(ms);
    SDL_GL_SwapWindow(c.window);
  }
  std::printf("floor %dx%d, %d frames: %d triangles, %zu UI quads, %d draw calls; frame median %.2f ms, p99 %.2f ms\n",
              load.width, load.height, frames, load.scene ? g.triangles : 0, load.quads.size(), g.drawCalls,
              percentile(times, 50), percentile(times, 99));
  close(c);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string replayPath;
  bool first = false;
  int frames = 300, width = 540, height = 960;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An option that needs a value but comes last falls through to the usage message and exit code
    // 2.
    const bool hasValue = i + 1 < argc;
    if (a == "--first-frame") first = true;
    else if (a == "--replay" && hasValue) replayPath = argv[++i];
    else if (a == "--frames" && hasValue) frames = std::atoi(argv[++i]);
    else if (a == "--width" && hasValue) width = std::atoi(argv[++i]);
    else if (a == "--height" && hasValue) height = std::atoi(argv[++i]);
    else {
      std::fprintf(stderr, "usage: rr_floor --first-frame [--width W --height H] | --replay FILE [--frames N]\n");
      return 2;
    }
  }
  // atoi gives 0 for text that is not a number, so that is rejected here too. At least one frame
  // also guarantees percentile a sample.
  if (frames < 1 || width < 1 || height < 1) {
    std::fprintf(stderr, "rr_floor: frames, width and height must be positive\n");
    return 2;
  }
  // --first-frame wins if both modes are given. Width and height apply to it alone, and the frame
  // count to the replay alone.
  if (first) return firstFrame(width, height);
  if (!replayPath.empty()) return replay(replayPath, frames);
  std::fprintf(stderr, "usage: rr_floor --first-frame [--width W --height H] | --replay FILE [--frames N]\n");
  return 2;
}
