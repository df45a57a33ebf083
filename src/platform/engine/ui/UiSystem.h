#pragma once
// The UI toolkit's frame work. Each frame it routes the pointer (right after the frame's input) and,
// at the end of the frame, lays out every shown canvas and fills rr::UiDrawList::Current() with the
// quads to draw, in order (a parent before its children, siblings in order, canvases by sorting
// order). Layout runs only when something changed, and only over what changed: a widget shown or
// hidden, or the window resized, lay the whole tree out again; a widget moved or resized (a meter's
// fill, a sliding panel) lays out only itself and what it holds, in their places in the lists, as
// long as that leaves as many quads, graphics and hit rects as before (else the whole tree). A
// change to what one graphic shows (a text's words, a colour, an image's fill: the HUD's score and
// coins change most frames) moves nothing, so that graphic alone is drawn again in its place.
//
// Pointer: a press goes to the topmost button, slider or scroll view under it (a graphic that is a
// raycast target blocks what lies beneath) and that widget follows the press until its release; a
// button inside a scroll view hands a drag on to the scroll view. The game still reads the pointer
// through rr::Input; Input::pressTakenByUi() tells it that a widget took the press.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/UiDrawList.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/replay/RunRecord.h"

namespace rr::ui {

class Button;
class Canvas;
class Graphic;
class PointerTarget;

class UiSystem {
 public:
  // Registers the pointer routing (an engine input system), the draw-list building (an end-of-frame
  // system) and the "panels" entry of the state dump. Call once per engine life (again after
  // Engine::Shutdown, which forgets the engine's systems). Without `drawing` (headless: nothing is
  // rendered) the layout still places every widget for the pointer, but no quads are made and texts
  // are not laid out.
  static void Install(bool drawing = true);
  static bool drawing();

  // Clicks the button with this object name, as a press by a script does. False, with the reason
  // in `reason` (or logged when `reason` is null), when there is no such button, more than one, or
  // it is hidden, disabled or not interactable.
  static bool PressByName(std::string_view objectName, std::string* reason = nullptr);
  // The same press, made at the start of the next frame's input phase: what game code asks for
  // in the middle of a frame (the bot), so that a replay can make it at the same point. A press
  // that fails then is logged; the first failure waits for TakeInputPhaseFailure (the replay).
  static void PressInInputPhase(std::string_view objectName);
  // Whether PressByName would press it now.
  static bool CanPress(std::string_view objectName);
  static std::string TakeInputPhaseFailure();
  // The object names of the panels shown (objects with a Panel, active), in drawing order.
  static std::vector<std::string> ShownPanels();
  // Names borne by more than one widget (objects with a RectTransform): they must be unique.
  static std::vector<std::string> DuplicateNames();

  // Every widget shown that takes taps (buttons, sliders: active, enabled, interactable and not
  // hidden under a panel), on every canvas, in drawing order: its object's name, its rect in window
  // pixels (clipped to what shows), the name of its canvas, and `top`, the name of the widget a tap
  // at the rect's centre reaches ("" for none, or a backdrop).
  struct Widget {
    std::string name;
    Rect rect;
    std::string canvas;
    std::string top;
  };
  static std::vector<Widget> Widgets();
  // Where a tap on the widget with this object name lands: the centre of its rect among Widgets().
  // False, with the reason, for a name that is not there, hidden, takes no taps or is not unique.
  static bool TapPointOf(std::string_view objectName, Vec2& at, std::string* reason = nullptr);

  // The widget that a press at this window position would reach (nullptr: none, or a blocking
  // graphic without one).
  static PointerTarget* TargetAt(Vec2 windowPosition);

  // Window pixels kept at the top and bottom by canvases that reserve a band (Canvas::setReserved):
  // the other canvases lay out between them.
  struct SafeArea {
    float top = 0;
    float bottom = 0;
  };
  static SafeArea safeArea();

  // Lays the tree out now if anything changed since the last layout.
  static void Layout();
  static void BuildDrawList();
  static void RoutePointer();
  static const std::vector<UiQuad>& quads();
  // How many times the whole tree has been laid out, and how many times a graphic was drawn again
  // alone since the toolkit was installed.
  static uint64_t layoutCount();
  static uint64_t movedCount();  // widgets laid out alone after a move
  static uint64_t redrawCount();

  // The widgets' side.
  static void MarkDirty();
  // What this graphic shows changed, not where anything is.
  static void MarkRedraw(Graphic& graphic);
  // This widget's rect changed: it and what it holds move.
  static void MarkMoved(RectTransform& rect);
  static void MarkStructureChanged();
  static uint32_t structureVersion();
  static uint64_t AddCanvas(Canvas& canvas);
  static void RemoveCanvas(Canvas& canvas);

 private:
  static bool press(std::string_view objectName, std::string* reason, RunEvent::Phase phase);
  static Button* pressable(std::string_view objectName, std::string& why);
  static void pressAsked();
  // One pass over the canvases: the hit areas, the placed widgets and the quads.
  static void layoutPass(int w, int h);
};

// The same, as the program's script and the game call them.
inline void InstallUi(bool drawing = true) { UiSystem::Install(drawing); }
inline bool PressByName(std::string_view objectName, std::string* reason = nullptr) {
  return UiSystem::PressByName(objectName, reason);
}
inline std::vector<std::string> ShownPanels() { return UiSystem::ShownPanels(); }

}  // namespace rr::ui
