#pragma once
// A replay that shows only some of its frames (--replay FILE --show-frames FROM:TO): the frames
// before FROM run unseen as fast as they run, FROM to TO are shown at the game's pace under a
// "REPLAY" label (in a window, over the place --window-at names; a tap, or closing the window,
// skips the rest of them), then the rest of the record runs unseen. Headless, every frame runs
// unseen. Ends like any run, with the state file. This is what "How did I die?" starts.
#include "app/AppOptions.h"
#include "app/HeadlessRun.h"

namespace rr::app {

int RunShownReplay(const AppOptions& options, const BeforeFrame& beforeFrame);

}  // namespace rr::app
