#include "platform/engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/StateDump.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/FontAtlas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Panel.h"
#include "platform/engine/ui/PointerTarget.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/replay/InputRecorder.h"

namespace rr::ui {
namespace {

// A drag this far (a fraction of the window's height) turns a press on a button into a scroll.
constexpr float kDragThreshold = 0.012f;

// One pressable area in window pixels, already clipped. Hits are stored in drawing order, so the
// last one containing a point is the topmost.
struct Hit {
  Rect rect;
  PointerTarget* target;  // nullptr: a graphic that blocks without answering
  ScrollView* scroll;     // the scroll view around it, if any
};

// A widget of the last layout, where it answers.
struct Placed {
  PointerTarget* target;
  Rect rect;        // window pixels, clipped
  Canvas* canvas;   // the top-level canvas it is on
  size_t hit;       // its place among the hits (later ones lie over it)
};

// Window pixels = local units * s + t.
struct Xform {
  Vec2 s{1};
  Vec2 t{0};
  Vec2 apply(Vec2 p) const { return p * s + t; }
};

// A graphic of the last layout, where it drew and its quads in the list.
struct Drawn {
  Graphic* graphic;
  DrawContext ctx;
  uint32_t first;
  uint32_t count;
};

// A widget the last layout reached: what its parent handed it, so that a move of its own lays out
// only it and what it holds, and from-to ranges of its own and its children's entries in the lists.
struct Reached {
  Rect parentLocal;
  Xform xf;
  Vec4 clip, tint;
  PointerTarget* target;
  ScrollView* scroll;
  Canvas* canvas;
  float canvasScale;
  Vec2 canvasOrigin;
  bool root;  // a canvas's own rect: its moves lay the whole tree out
  uint32_t quads[2], drawn[2], hits[2], placed[2], reached[2];
};

struct State {
  std::vector<Canvas*> canvases;
  uint64_t canvasSeq = 0;
  bool dirty = true;
  uint32_t structure = 1;
  int width = -1, height = -1;
  uint32_t layouts = 0;
  uint64_t redraws = 0;
  uint64_t quadsVersion = 1;   // changes with the quads
  uint64_t copiedVersion = 0;  // the quads the draw list holds, as of its version listVersion
  uint64_t listVersion = 0;
  bool drawing = true;
  std::vector<UiQuad> quads;
  std::vector<Drawn> drawn;           // every graphic the last layout drew, in drawing order
  std::vector<Reached> reached;       // every widget it reached, in the same order
  std::vector<Graphic*> redrawAsked;  // graphics drawn by it whose look changed since
  std::vector<RectTransform*> moveAsked;  // widgets laid out by it that moved since
  uint32_t redrawRound = 1;           // changes whenever both are emptied
  uint64_t moves = 0;
  std::vector<UiQuad> redrawn;
  // While a moved widget is laid out alone, its entries go at the lists' ends and then into its
  // old place: what the layout notes down as an index is where an entry will end up.
  int64_t shiftQuads = 0, shiftDrawn = 0, shiftHits = 0, shiftPlaced = 0, shiftReached = 0;
  std::vector<Hit> hits;
  std::vector<Placed> placed;
  Canvas* canvas = nullptr;  // the canvas being laid out
  float canvasScale = 1;
  Vec2 canvasOrigin{0};  // window pixels of the laid-out canvas's bottom left
  UiSystem::SafeArea safeArea;
  // Each band-keeping canvas with the bands kept outside it (nearer the window's edges).
  struct Band {
    Canvas* canvas;
    UiSystem::SafeArea outside;
  };
  std::vector<Band> bands;
  Ref<PointerTarget> captured;
  Ref<ScrollView> capturedScroll;
  Vec2 pressAt{0}, lastAt{0};
  std::vector<std::string> inputPhasePresses;  // asked for during the last frame
  std::string inputPhaseFailure;
};

State& state() {
  static State s;
  return s;
}

bool reserves(const Canvas& c) { return c.reservedTop() > 0 || c.reservedBottom() > 0; }

// Clips are packed as (min x, min y, max x, max y).
Vec4 intersect(const Vec4& clip, const Rect& r) {
  return Vec4(std::max(clip.x, r.min.x), std::max(clip.y, r.min.y), std::min(clip.z, r.max.x),
              std::min(clip.w, r.max.y));
}

// Without an overlap the result has its min beyond its max, so callers test empty() before using
// it.
Rect clipped(const Rect& r, const Vec4& clip) {
  Rect c;
  c.min = Vec2(std::max(r.min.x, clip.x), std::max(r.min.y, clip.y));
  c.max = Vec2(std::min(r.max.x, clip.z), std::min(r.max.y, clip.w));
  return c;
}

bool hasCanvasAncestor(const GameObject& o) {
  for (GameObject* p = o.parent(); p; p = p->parent())
    if (p->GetComponent<Canvas>()) return true;
  return false;
}

template <class T>
uint32_t at(const std::vector<T>& list, int64_t shift) {
  return static_cast<uint32_t>(static_cast<int64_t>(list.size()) + shift);
}

// Notes down how the layout reaches this widget; the index of its entry, or -1 for none.
int64_t noteVisit(RectTransform* rt, const Rect& parentLocal, const Xform& xf, const Vec4& clip, const Vec4& tint,
                  PointerTarget* target, ScrollView* scroll, bool root) {
  if (!rt) return -1;
  State& s = state();
  RectTransform::Visit& v = rt->visit();
  v.layout = s.layouts;
  v.slot = at(s.reached, s.shiftReached);
  Reached r{parentLocal, xf, clip, tint, target, scroll, s.canvas, s.canvasScale, s.canvasOrigin, root, {}, {}, {}, {}, {}};
  r.quads[0] = at(s.quads, s.shiftQuads);
  r.drawn[0] = at(s.drawn, s.shiftDrawn);
  r.hits[0] = at(s.hits, s.shiftHits);
  r.placed[0] = at(s.placed, s.shiftPlaced);
  r.reached[0] = v.slot;
  s.reached.push_back(r);
  return static_cast<int64_t>(s.reached.size() - 1);
}

void visit(GameObject& o, const Rect& parentLocal, const Xform& xf, const Vec4& clip, const Vec4& tint,
           PointerTarget* target, ScrollView* scroll, const Rect* root) {
  if (!o.activeInHierarchy()) return;
  State& s = state();
  RectTransform* rt = o.GetComponent<RectTransform>();
  const int64_t noted = noteVisit(rt, parentLocal, xf, clip, tint, target, scroll, root != nullptr);
  Rect local = root ? *root : (rt ? rt->ComputeIn(parentLocal) : parentLocal);
  Xform x = xf;
  const RectTransform::Parts* parts = rt ? &rt->parts() : nullptr;
  PointerTarget* own = parts && parts->target && parts->target->enabled() ? parts->target : nullptr;
  if (rt && !root) {
    Vec2 sc = rt->scale();
    if (own) sc *= own->feedbackScale();
    if (sc != Vec2(1)) {
      const Vec2 pivot = local.min + local.size() * rt->pivot();
      x.s = xf.s * sc;
      x.t = xf.t + pivot * (Vec2(1) - sc) * xf.s;
    }
  }
  Rect screen;
  const Vec2 a = x.apply(local.min), b = x.apply(local.max);
  screen.min = glm::min(a, b);
  screen.max = glm::max(a, b);
  if (rt) {
    Rect canvasRect{(screen.min - s.canvasOrigin) / s.canvasScale, (screen.max - s.canvasOrigin) / s.canvasScale};
    rt->StoreLayout(canvasRect, screen, xf.s.y);
  }
  Vec4 t = tint;
  if (own) {
    t *= own->tint();
    target = own;
  }
  ScrollView* ownScroll = parts && parts->scroll && parts->scroll->enabled() ? parts->scroll : nullptr;
  if (parts && parts->graphic && parts->graphic->enabled()) {
    if (s.drawing) {
      Graphic::Drawn& d = parts->graphic->drawn();
      d.drawnIn = s.layouts;
      d.slot = at(s.drawn, s.shiftDrawn);
      const DrawContext ctx{screen, clip, x.s.y, t};
      const size_t first = s.quads.size();
      parts->graphic->Emit(ctx, s.quads);
      s.drawn.push_back({parts->graphic, ctx, at(s.quads, s.shiftQuads) - static_cast<uint32_t>(s.quads.size() - first),
                         static_cast<uint32_t>(s.quads.size() - first)});
    }
    if (parts->graphic->raycastTarget()) {
      const Rect r = clipped(screen, clip);
      if (!r.empty()) s.hits.push_back({r, target, ownScroll ? ownScroll : scroll});
    }
  }
  if (own) {
    // A widget answers over its whole rect, with or without a graphic of its own.
    const Rect r = clipped(screen, clip);
    if (!r.empty()) {
      s.placed.push_back({own, r, s.canvas, at(s.hits, s.shiftHits)});
      s.hits.push_back({r, own, ownScroll ? ownScroll : scroll});
    }
  }
  const Vec4 childClip = ownScroll ? intersect(clip, screen) : clip;
  ScrollView* childScroll = ownScroll ? ownScroll : scroll;
  const auto& children = o.transform().children();
  for (size_t i = 0; i < children.size(); ++i)
    visit(children[i]->gameObject(), local, x, childClip, t, target, childScroll, nullptr);
  if (noted >= 0) {
    Reached& r = s.reached[static_cast<size_t>(noted)];
    r.quads[1] = at(s.quads, s.shiftQuads);
    r.drawn[1] = at(s.drawn, s.shiftDrawn);
    r.hits[1] = at(s.hits, s.shiftHits);
    r.placed[1] = at(s.placed, s.shiftPlaced);
    r.reached[1] = at(s.reached, s.shiftReached);
  }
}

// Sorts the stored list in place, lowest order first, so higher canvases are visited later and end
// up on top.
std::vector<Canvas*>& sortedCanvases() {
  auto& c = state().canvases;
  std::sort(c.begin(), c.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
    return a->shownOrder() < b->shownOrder();
  });
  return c;
}

const Hit* hitAt(Vec2 p) {
  const auto& hits = state().hits;
  for (size_t i = hits.size(); i-- > 0;)
    if (hits[i].rect.Contains(p)) return &hits[i];
  return nullptr;
}

// The widget's rect as it is when not pressed (the press feedback shrinks it a little), so that a
// release where the press began always counts as over it.
bool overUnpressed(PointerTarget& t, Vec2 p) {
  const RectTransform* rt = t.gameObject().GetComponent<RectTransform>();
  if (!rt) return false;
  const Rect& r = rt->screenRect();
  // Undoes the press scale around the pivot: a widget 100 wide shown at 0.9 is 90 on screen, and
  // 90 / 0.9 is 100 again.
  const float k = 1.f / t.feedbackScale();
  const Vec2 pivot = r.min + r.size() * rt->pivot();
  Rect grown{pivot + (r.min - pivot) * k, pivot + (r.max - pivot) * k};
  return grown.Contains(p);
}

void collectPanels(GameObject& o, std::vector<std::string>& out) {
  if (!o.activeInHierarchy()) return;
  if (const Panel* p = o.GetComponent<Panel>(); p && p->enabled()) out.push_back(o.name());
  for (Transform* child : o.transform().children()) collectPanels(child->gameObject(), out);
}

}  // namespace

void UiSystem::Install(bool drawing) {
  State& s = state();
  s.drawing = drawing;
  s.copiedVersion = 0;
  s.captured.reset();
  s.capturedScroll.reset();
  s.dirty = true;
  s.redraws = s.moves = 0;
  Engine::AddInputSystem(&UiSystem::RoutePointer);
  Engine::AddFrameEndSystem(&UiSystem::BuildDrawList);
  StateDump::Register("panels", [] { return nlohmann::json(ShownPanels()); });
  StateDump::Register("widgets", [] {
    nlohmann::json list = nlohmann::json::array();
    for (const Widget& w : Widgets()) {
      const Vec2 size = w.rect.size();
      list.push_back({{"name", w.name},
                      {"rect", {w.rect.min.x, w.rect.min.y, size.x, size.y}},
                      {"canvas", w.canvas},
                      {"top", w.top.empty() ? nlohmann::json() : nlohmann::json(w.top)}});
    }
    return list;
  });
}

void UiSystem::MarkDirty() { state().dirty = true; }

void UiSystem::MarkRedraw(Graphic& graphic) {
  State& s = state();
  Graphic::Drawn& d = graphic.drawn();
  // Not in the list (hidden, or not drawn yet), or the whole tree is laid out anyway: the next
  // layout that draws it draws it as it is now.
  if (s.dirty || d.drawnIn != s.layouts || d.drawnIn == 0 || d.redrawAsked == s.redrawRound) return;
  d.redrawAsked = s.redrawRound;
  s.redrawAsked.push_back(&graphic);
}

void UiSystem::MarkMoved(RectTransform& rect) {
  State& s = state();
  RectTransform::Visit& v = rect.visit();
  if (s.dirty) return;
  // Not laid out by the last layout: hidden, or not under a canvas. It moves nothing on screen,
  // and the layout that shows it places it where it is then.
  if (v.layout == 0 || v.layout != s.layouts) return;
  if (s.reached[v.slot].root) {
    s.dirty = true;
    return;
  }
  if (v.moveAsked == s.redrawRound) return;
  v.moveAsked = s.redrawRound;
  s.moveAsked.push_back(&rect);
}

namespace {

// Where every glyph lies in the font atlas: its generation and size, when texts are drawn at all
// (headless, the atlas is never made). A text that grows the atlas or starts it afresh moves
// every other text's glyphs in it.
struct AtlasMark {
  uint32_t generation = 0;
  int width = 0, height = 0;
  bool operator==(const AtlasMark&) const = default;
};
AtlasMark atlasMark() {
  if (!state().drawing) return {};
  const FontAtlas& atlas = FontAtlas::Get();
  return {atlas.generation(), atlas.width(), atlas.height()};
}

// Moves the entries made at the end of `list` from `from` on into their place at `to`.
template <class T>
void putBack(std::vector<T>& list, size_t from, uint32_t to) {
  std::copy(list.begin() + static_cast<std::ptrdiff_t>(from), list.end(), list.begin() + to);
  list.resize(from);
}

// Whether the draw list holds the UI's quads as they are now, so that a change in place can be
// made to it as well instead of copying the quads over again.
bool drawListCurrent(const State& s) {
  return s.copiedVersion == s.quadsVersion && UiDrawList::Current().version() == s.listVersion;
}

// The quads changed in place; a draw list that was current got the same change and stays so.
void quadsChanged(State& s, bool listCurrent) {
  ++s.quadsVersion;
  if (!listCurrent) return;
  s.copiedVersion = s.quadsVersion;
  s.listVersion = UiDrawList::Current().version();
}

// Lays each moved widget out again with what its parent handed it last time. False when that
// cannot stand for a layout of the whole tree: it now makes more or fewer entries than it did (a
// rect clipped away, a fill at zero), or a text's glyphs grew the font atlas or made it start afresh.
bool layOutMoved() {
  State& s = state();
  const AtlasMark atlasBefore = atlasMark();
  UiDrawList& list = UiDrawList::Current();
  const bool listCurrent = drawListCurrent(s);
  bool ok = true;
  for (size_t i = 0; i < s.moveAsked.size() && ok; ++i) {
    RectTransform& rt = *s.moveAsked[i];
    const Reached was = s.reached[rt.visit().slot];
    const size_t q0 = s.quads.size(), d0 = s.drawn.size(), h0 = s.hits.size(), p0 = s.placed.size();
    const size_t r0 = s.reached.size();
    s.shiftQuads = static_cast<int64_t>(was.quads[0]) - static_cast<int64_t>(q0);
    s.shiftDrawn = static_cast<int64_t>(was.drawn[0]) - static_cast<int64_t>(d0);
    s.shiftHits = static_cast<int64_t>(was.hits[0]) - static_cast<int64_t>(h0);
    s.shiftPlaced = static_cast<int64_t>(was.placed[0]) - static_cast<int64_t>(p0);
    s.shiftReached = static_cast<int64_t>(was.reached[0]) - static_cast<int64_t>(r0);
    s.canvas = was.canvas;
    s.canvasScale = was.canvasScale;
    s.canvasOrigin = was.canvasOrigin;
    visit(rt.gameObject(), was.parentLocal, was.xf, was.clip, was.tint, was.target, was.scroll, nullptr);
    const auto same = [](size_t made, const uint32_t (&range)[2]) { return made == range[1] - range[0]; };
    ok = same(s.quads.size() - q0, was.quads) && same(s.drawn.size() - d0, was.drawn) &&
         same(s.hits.size() - h0, was.hits) && same(s.placed.size() - p0, was.placed) &&
         same(s.reached.size() - r0, was.reached) && atlasMark() == atlasBefore;
    if (ok && listCurrent)
      list.Replace(was.quads[0], was.quads[1] - was.quads[0], s.quads.data() + q0, was.quads[1] - was.quads[0]);
    if (ok) {
      putBack(s.quads, q0, was.quads[0]);
      putBack(s.drawn, d0, was.drawn[0]);
      putBack(s.hits, h0, was.hits[0]);
      putBack(s.placed, p0, was.placed[0]);
      putBack(s.reached, r0, was.reached[0]);
      ++s.moves;
    }
  }
  s.shiftQuads = s.shiftDrawn = s.shiftHits = s.shiftPlaced = s.shiftReached = 0;
  if (!ok) return false;
  quadsChanged(s, listCurrent);
  return true;
}

// Draws the graphics asked for again where the last layout put them, the same way it would: their
// quads take the place of their old ones and the rest of the list stays. False when that cannot
// stand for a layout: a text's glyphs grew the font atlas or made it start afresh.
bool redrawChanged() {
  State& s = state();
  const AtlasMark atlasBefore = atlasMark();
  const bool listCurrent = drawListCurrent(s);
  UiDrawList& list = UiDrawList::Current();
  for (Graphic* g : s.redrawAsked) {
    Drawn& d = s.drawn[g->drawn().slot];
    s.redrawn.clear();
    g->Emit(d.ctx, s.redrawn);
    if (!(atlasMark() == atlasBefore)) return false;
    const size_t n = s.redrawn.size();
    UiDrawList::Splice(s.quads, d.first, d.count, s.redrawn.data(), n);
    if (listCurrent) list.Replace(d.first, d.count, s.redrawn.data(), n);
    if (n != d.count) {
      const int64_t delta = static_cast<int64_t>(n) - static_cast<int64_t>(d.count);
      for (size_t i = g->drawn().slot + 1; i < s.drawn.size(); ++i)
        s.drawn[i].first = static_cast<uint32_t>(static_cast<int64_t>(s.drawn[i].first) + delta);
      d.count = static_cast<uint32_t>(n);
    }
    ++s.redraws;
  }
  quadsChanged(s, listCurrent);
  return true;
}

void forgetAsked() {
  State& s = state();
  s.redrawAsked.clear();
  s.moveAsked.clear();
  ++s.redrawRound;
}

}  // namespace

void UiSystem::MarkStructureChanged() {
  State& s = state();
  ++s.structure;
  s.dirty = true;
}

uint32_t UiSystem::structureVersion() { return state().structure; }

uint64_t UiSystem::AddCanvas(Canvas& canvas) {
  State& s = state();
  if (std::find(s.canvases.begin(), s.canvases.end(), &canvas) == s.canvases.end()) s.canvases.push_back(&canvas);
  s.dirty = true;
  // The number rises on each call, even for a canvas already listed, so adding it again gives it a
  // later place.
  return ++s.canvasSeq;
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
  State& s = state();
  s.canvases.erase(std::remove(s.canvases.begin(), s.canvases.end(), &canvas), s.canvases.end());
  s.dirty = true;
}

void UiSystem::Layout() {
  State& s = state();
  const int w = Input::screenWidth(), h = Input::screenHeight();
  if (!s.dirty && w == s.width && h == s.height) {
    if (s.redrawAsked.empty() && s.moveAsked.empty()) return;
    const bool done = (s.moveAsked.empty() || layOutMoved()) && (s.redrawAsked.empty() || redrawChanged());
    forgetAsked();
    if (done) return;
  }
  forgetAsked();
  s.dirty = false;
  s.width = w;
  s.height = h;
  ++s.layouts;
  // A text late in the pass may grow the glyph atlas (or start it afresh), which moves every
  // glyph's place in it: the quads made before would sample the wrong glyphs, so such a pass is
  // made once more on the atlas as it now is.
  for (int pass = 0; pass < 2; ++pass) {
    if (!s.drawing) {
      layoutPass(w, h);
      return;
    }
    const FontAtlas& atlas = FontAtlas::Get();
    const int atlasW = atlas.width(), atlasH = atlas.height();
    const uint32_t generation = atlas.generation();
    layoutPass(w, h);
    if (atlas.width() == atlasW && atlas.height() == atlasH && atlas.generation() == generation) return;
  }
}

void UiSystem::layoutPass(int w, int h) {
  State& s = state();
  ++s.quadsVersion;
  s.quads.clear();
  s.drawn.clear();
  s.reached.clear();
  s.hits.clear();
  s.placed.clear();
  const std::vector<Canvas*>& canvases = sortedCanvases();
  // Bands stack from the window's edges inwards: the canvas of the highest sorting order keeps the
  // outermost band (an advert), the next the band inside it (a warning strip), and so on; each lays
  // out in what the bands outside it leave, and the other canvases in what all of them leave.
  s.safeArea = SafeArea{};
  s.bands.clear();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* c = *it;
    if (!reserves(*c) || !c->gameObject().activeInHierarchy() || hasCanvasAncestor(c->gameObject())) continue;
    s.bands.push_back({c, s.safeArea});
    const float scale = c->ScaleFor(w, std::max(1, static_cast<int>(std::lround(h - s.safeArea.top - s.safeArea.bottom))));
    s.safeArea.top += c->reservedTop() * scale;
    s.safeArea.bottom += c->reservedBottom() * scale;
  }
  for (Canvas* c : canvases) {
    GameObject& o = c->gameObject();
    if (!o.activeInHierarchy() || hasCanvasAncestor(o)) continue;
    SafeArea outside = s.safeArea;
    for (const State::Band& b : s.bands)
      if (b.canvas == c) outside = b.outside;
    const float bottom = outside.bottom;
    const int areaHeight = std::max(1, static_cast<int>(std::lround(h - outside.top - bottom)));
    s.canvas = c;
    s.canvasScale = c->ScaleFor(w, areaHeight);
    s.canvasOrigin = Vec2(0, bottom);
    const Rect root{Vec2(0), c->SizeFor(w, areaHeight)};
    Xform x;
    x.s = Vec2(s.canvasScale);
    x.t = s.canvasOrigin;
    const Vec4 area(0, bottom, static_cast<float>(w), bottom + static_cast<float>(areaHeight));
    visit(o, root, x, area, Vec4(1), nullptr, nullptr, &root);
  }
}

UiSystem::SafeArea UiSystem::safeArea() {
  Layout();
  return state().safeArea;
}

bool UiSystem::drawing() { return state().drawing; }

void UiSystem::BuildDrawList() {
  State& s = state();
  Layout();
  UiDrawList& list = UiDrawList::Current();
  // The list still holds these quads unless someone changed it since.
  if (s.copiedVersion == s.quadsVersion && list.version() == s.listVersion) return;
  list.Replace(0, list.quads().size(), s.quads.data(), s.quads.size());
  s.copiedVersion = s.quadsVersion;
  s.listVersion = list.version();
}

const std::vector<UiQuad>& UiSystem::quads() { return state().quads; }
uint64_t UiSystem::layoutCount() { return state().layouts; }
uint64_t UiSystem::movedCount() { return state().moves; }
uint64_t UiSystem::redrawCount() { return state().redraws; }

PointerTarget* UiSystem::TargetAt(Vec2 windowPosition) {
  Layout();
  const Hit* hit = hitAt(windowPosition);
  return hit ? hit->target : nullptr;
}

// The wheel scrolls the list under the mouse, if one is there and nothing holds the pointer.
static void routeWheel() {
  const float notches = Input::wheelNotches();
  if (notches == 0 || state().captured) return;
  UiSystem::Layout();
  const Hit* hit = hitAt(Input::wheelPosition());
  ScrollView* scroll = hit ? hit->scroll : nullptr;
  if (scroll && scroll->accepting()) scroll->OnWheel(notches);
}

void UiSystem::PressInInputPhase(std::string_view objectName) {
  state().inputPhasePresses.emplace_back(objectName);
}

std::string UiSystem::TakeInputPhaseFailure() { return std::exchange(state().inputPhaseFailure, {}); }

void UiSystem::pressAsked() {
  State& s = state();
  for (size_t i = 0; i < s.inputPhasePresses.size(); ++i) {
    std::string why;
    if (press(s.inputPhasePresses[i], &why, RunEvent::Phase::InputPhase)) continue;
    Log::Warning("press " + s.inputPhasePresses[i] + ": " + why);
    if (s.inputPhaseFailure.empty()) s.inputPhaseFailure = "press " + s.inputPhasePresses[i] + ": " + why;
  }
  s.inputPhasePresses.clear();
}

void UiSystem::RoutePointer() {
  State& s = state();
  routeWheel();
  if (!s.inputPhasePresses.empty()) pressAsked();
  const Vec3 mp = Input::mousePosition();
  const Vec2 pos(mp.x, mp.y);
  if (Input::GetMouseButtonDown(0)) {
    if (PointerTarget* old = s.captured.get()) old->OnPointerCancel();
    s.captured.reset();
    s.capturedScroll.reset();
    Layout();
    const Hit* hit = hitAt(pos);
    if (!hit) return;
    PointerTarget* t = hit->target && hit->target->accepting() ? hit->target : nullptr;
    ScrollView* scroll = hit->scroll && hit->scroll->accepting() ? hit->scroll : nullptr;
    // A press on something that does not answer (a faded button, an entry's picture) still scrolls.
    if (!t && scroll) t = scroll;
    if (!t) return;
    s.captured = t;
    if (scroll && static_cast<PointerTarget*>(scroll) != t) s.capturedScroll = scroll;
    s.pressAt = s.lastAt = pos;
    Input::SetPressTakenByUi(true);
    t->OnPointerDown(pos);
    return;
  }
  PointerTarget* t = s.captured.get();
  if (!t) return;
  if (!t->accepting()) {
    t->OnPointerCancel();
    s.captured.reset();
    return;
  }
  const bool up = Input::GetMouseButtonUp(0);
  if (Input::GetMouseButton(0) || up) {
    const Vec2 delta = pos - s.lastAt;
    if (delta != Vec2(0)) {
      ScrollView* scroll = s.capturedScroll.get();
      if (!t->keepsDrag()) {
        const float threshold = kDragThreshold * static_cast<float>(Input::screenHeight());
        if (scroll && scroll->accepting() && glm::length(pos - s.pressAt) > threshold) {
          t->OnPointerCancel();
          t = scroll;
          s.captured = t;
          s.capturedScroll.reset();
          t->OnPointerDown(s.pressAt);
          t->OnPointerDrag(pos, pos - s.pressAt);
        }
      } else {
        t->OnPointerDrag(pos, delta);
      }
      s.lastAt = pos;
    }
  }
  if (up) {
    Layout();
    const bool over = overUnpressed(*t, pos);
    s.captured.reset();
    s.capturedScroll.reset();
    t->OnPointerUp(pos, over);
  }
}

std::vector<UiSystem::Widget> UiSystem::Widgets() {
  Layout();
  const State& s = state();
  std::vector<Widget> out;
  for (const Placed& p : s.placed) {
    // Scroll views take drags, not taps; the buttons inside them are listed instead.
    if (!p.target->accepting() || dynamic_cast<ScrollView*>(p.target)) continue;
    // Under a panel's backdrop that covers it whole, a widget is out of sight and out of reach.
    bool hidden = false;
    for (size_t i = p.hit + 1; i < s.hits.size() && !hidden; ++i)
      hidden = !s.hits[i].target && s.hits[i].rect.Contains(p.rect.min) && s.hits[i].rect.Contains(p.rect.max);
    if (hidden) continue;
    Widget w;
    w.name = p.target->gameObject().name();
    w.rect = p.rect;
    w.canvas = p.canvas ? p.canvas->gameObject().name() : std::string();
    const Hit* top = hitAt(p.rect.center());
    w.top = top && top->target ? top->target->gameObject().name() : std::string();
    out.push_back(std::move(w));
  }
  return out;
}

bool UiSystem::TapPointOf(std::string_view objectName, Vec2& at, std::string* reason) {
  const std::string name(objectName);
  auto fail = [&](std::string why) {
    if (reason) *reason = std::move(why);
    return false;
  };
  int found = 0;
  for (const Widget& w : Widgets())
    if (w.name == name) {
      at = w.rect.center();
      ++found;
    }
  if (found == 1) return true;
  if (found > 1) return fail(std::to_string(found) + " widgets named '" + name + "' take taps; a widget's name must be unique");
  for (GameObject* o : GameObject::All()) {
    if (o->destroyPending() || o->name() != name) continue;
    if (!o->GetComponent<PointerTarget>()) return fail("'" + name + "' takes no taps");
    if (!o->activeInHierarchy()) return fail("'" + name + "' is hidden");
    return fail("'" + name + "' is not shown where it can be tapped (disabled, covered or off screen)");
  }
  return fail("no widget named '" + name + "'");
}

bool UiSystem::PressByName(std::string_view objectName, std::string* reason) {
  return press(objectName, reason, RunEvent::Phase::BeforeFrame);
}

bool UiSystem::press(std::string_view objectName, std::string* reason, RunEvent::Phase phase) {
  std::string why;
  Button* found = pressable(objectName, why);
  if (!found) {
    if (reason) *reason = std::move(why);
    else Log::Warning(why);
    return false;
  }
  InputRecorder::NoteButton(objectName, phase);
  found->Click();
  return true;
}

bool UiSystem::CanPress(std::string_view objectName) {
  std::string why;
  return pressable(objectName, why) != nullptr;
}

Button* UiSystem::pressable(std::string_view objectName, std::string& why) {
  Button* found = nullptr;
  int buttons = 0;
  bool named = false;
  for (GameObject* o : GameObject::All()) {
    if (o->destroyPending() || o->name() != objectName) continue;
    named = true;
    if (Button* b = o->GetComponent<Button>()) {
      ++buttons;
      found = b;
    }
  }
  const std::string name(objectName);
  if (!found) why = named ? "'" + name + "' is not a button" : "no button named '" + name + "'";
  else if (buttons > 1) why = std::to_string(buttons) + " buttons are named '" + name + "'; a widget's name must be unique";
  else if (!found->gameObject().activeInHierarchy()) why = "button '" + name + "' is hidden";
  else if (!found->enabled()) why = "button '" + name + "' is disabled";
  else if (!found->interactable()) why = "button '" + name + "' is not interactable";
  else return found;
  return nullptr;
}

std::vector<std::string> UiSystem::ShownPanels() {
  std::vector<std::string> out;
  for (Canvas* c : sortedCanvases()) {
    GameObject& o = c->gameObject();
    // Panels of a nested canvas are collected through the outer one; this check keeps them from
    // being listed twice.
    if (!hasCanvasAncestor(o)) collectPanels(o, out);
  }
  return out;
}

std::vector<std::string> UiSystem::DuplicateNames() {
  std::map<std::string, int> seen;
  // Hidden widgets count too, as nothing here tests for activity. The map returns each repeated
  // name once, in sorted order.
  for (GameObject* o : GameObject::All())
    if (!o->destroyPending() && o->GetComponent<RectTransform>()) ++seen[o->name()];
  std::vector<std::string> out;
  for (const auto& [name, n] : seen)
    if (n > 1) out.push_back(name);
  return out;
}

}  // namespace rr::ui
