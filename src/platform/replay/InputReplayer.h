#pragma once
// Plays a record's inputs back into the engine, frame by frame, in place of the window, the
// script and the keys (their input is shut out meanwhile): before each frame it applies what the
// record holds for that frame, at the point of the frame where the live launch took it.
#include <string>

#include "platform/replay/RunRecord.h"

namespace rr {

class InputReplayer {
 public:
  explicit InputReplayer(const RunRecord& record);
  ~InputReplayer();
  InputReplayer(const InputReplayer&) = delete;
  InputReplayer& operator=(const InputReplayer&) = delete;

  // Before the next frame runs. False, with `why`, when the record asks for what this game cannot
  // do (a press on a button that is not there): the record is not a run of this game.
  bool BeforeFrame(std::string& why);
  // Every frame of the record has run.
  bool finished() const;

 private:
  const RunRecord& record_;
  size_t next_ = 0;
};

}  // namespace rr
