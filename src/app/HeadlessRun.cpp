/*
 * Steps the engine by a fixed frame time until a limit, a quit request, the end of the input or a
 * failure stops it. Each turn takes a due screenshot first, then feeds the input and runs the
 * frame, so the picture shows the state before that turn's input. A failed picture or input
 * returns at once, without the final state or the stats that FinishRun writes.
 */
#include "app/HeadlessRun.h"

#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/LastSecondsReplay.h"
#include "app/RunStats.h"
#include "app/WindowedRun.h"
#include "platform/engine/StateDump.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace rr::app {

namespace {
bool reachedLimit(const AppOptions& o) {
  if (o.frames && Time::frameCount() >= static_cast<uint64_t>(*o.frames)) return true;
  // The slack absorbs rounding in the summed steps: 60 steps of 1/60 s may add up to just under 1,
  // and --seconds 1 would then run a 61st frame.
  if (o.seconds && Time::unscaledTime() + 1e-9 >= *o.seconds) return true;
  return false;
}
}  // namespace

int RunHeadless(const AppOptions& options, const BeforeFrame& beforeFrame, LastSecondsReplay* watch) {
  RunStats stats;
  stats.Start();
  stats.SampleEvery(options.statsEvery);
  const bool bounded = options.frames || options.seconds;
  bool shotPending = !options.screenshotPath.empty() && options.screenshotAt.has_value();
  while (!reachedLimit(options) && !Engine::quitRequested()) {
    if (shotPending && Time::unscaledTime() + 1e-9 >= *options.screenshotAt) {
      std::string error;
      if (!RenderOffscreenScreenshot(options.screenshotPath, error)) {
        std::fprintf(stderr, "railrush: %s\n", error.c_str());
        return 1;
      }
      shotPending = false;
      // With no limit and no input to play, the picture was all the run was for.
      if (!bounded && !beforeFrame) break;
    }
    if (beforeFrame) {
      const FeedStep step = beforeFrame();
      if (step == FeedStep::Fail) return 2;
      // A limit outlasts the input: a 2 s script with --seconds 10 plays on to 10 s.
      if (step == FeedStep::Done && !bounded) break;
    }
    stats.BeginFrame();
    Engine::Frame(Time::kFixedFrame);
    stats.EndFrame();
    stats.SampleIfDue(Time::unscaledTime());
    if (watch) watch->StartAsked(nullptr);
  }
  stats.Stop();
  return FinishRun(options, options.stats ? &stats : nullptr);
}

int FinishRun(const AppOptions& options, const RunStats* stats) {
  if (!options.stateOut.empty()) {
    const std::string line = StateDump::Line() + "\n";
    if (options.stateOut == "-") {
      std::fwrite(line.data(), 1, line.size(), stdout);
      std::fflush(stdout);
    } else {
      std::ofstream out(options.stateOut, std::ios::binary | std::ios::trunc);
      out << line;
      if (!out) {
        std::fprintf(stderr, "railrush: cannot write the state to %s\n", options.stateOut.c_str());
        return 1;
      }
    }
  }
  // Goes to stderr, so a state written to stdout stays pure JSON.
  if (stats) std::fprintf(stderr, "%s", stats->Report().c_str());
  return 0;
}

}  // namespace rr::app
