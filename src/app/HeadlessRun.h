#pragma once
#include "app/AppOptions.h"

namespace rr::app {

class ScriptRunner;

// The real game at the fixed 1/60 s step, as fast as it runs, with no window and no sound.
int RunHeadless(const AppOptions& options, ScriptRunner* script);

// What both kinds of run do at their end: the state file and the stats.
int FinishRun(const AppOptions& options, const class RunStats* stats);

}  // namespace rr::app
