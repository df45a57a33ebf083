#pragma once
#include <functional>

#include "app/AppOptions.h"

namespace rr::app {

class LastSecondsReplay;

// What the input before a frame says: go on, the input has ended (the run stops there unless
// --seconds or --frames bound it), or it failed (the run stops; the feed reported why).
enum class FeedStep { Go, Done, Fail };
using BeforeFrame = std::function<FeedStep()>;

// The real game at the fixed 1/60 s step, as fast as it runs, with no window and no sound.
// Returns the exit code (FinishRun's), or 2 when the feed failed.
// With `watch`, a replay of the last seconds asked in a frame is played (and waited for) after it.
int RunHeadless(const AppOptions& options, const BeforeFrame& beforeFrame, LastSecondsReplay* watch = nullptr);

// What both kinds of run do at their end: the state file and the stats.
int FinishRun(const AppOptions& options, const class RunStats* stats);

}  // namespace rr::app
