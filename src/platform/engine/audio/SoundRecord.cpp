/*
 * Notes each started sound in a fixed ring held in one static State, and copies the ring out on
 * request. AudioSource::Play calls Note once its voice has been asked for, and Plays turns the
 * held clips into names. Stop only ends the noting: the entries and the count stay readable until
 * the next Start.
 */
#include "platform/engine/audio/SoundRecord.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/audio/AudioSource.h"

namespace rr {
namespace {

// The clip is held rather than named at once; the object's name is copied, as the object may go
// before the record is read.
struct Entry {
  std::string objectName;
  // Keeps the clip alive until its slot is overwritten or Start empties the ring.
  std::shared_ptr<const AudioClip> clip;
  float pitch = 1;
  uint64_t frame = 0;
  bool aloud = false;
};

struct State {
  bool on = false;
  // Runs on past the capacity; its remainder gives the next slot.
  uint64_t count = 0;
  std::array<Entry, SoundRecord::kCapacity> ring;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

void SoundRecord::Start() {
  State& s = state();
  s.on = true;
  s.count = 0;
  for (Entry& e : s.ring) e = Entry{};
}

void SoundRecord::Stop() { state().on = false; }
bool SoundRecord::recording() { return state().on; }
uint64_t SoundRecord::count() { return state().count; }

void SoundRecord::Note(const AudioSource& source) {
  State& s = state();
  if (!s.on) return;
  Entry& e = s.ring[s.count % kCapacity];
  e.objectName.assign(source.gameObject().name());
  e.clip = source.clip();
  e.pitch = source.pitch();
  e.frame = Time::frameCount();
  e.aloud = false;
  if (source.voice() >= 0) {
    bool playing = false;
    float offset = 0;
    e.aloud = AudioDevice::PollVoice(source.voice(), playing, offset) && playing;
  }
  ++s.count;
}

std::vector<SoundRecord::Play> SoundRecord::Plays() {
  const State& s = state();
  // After 600 starts first is 88: the loop reads slots 88 to 511, then 0 to 87.
  const uint64_t first = s.count > kCapacity ? s.count - kCapacity : 0;
  std::vector<Play> out;
  for (uint64_t i = first; i < s.count; ++i) {
    const Entry& e = s.ring[i % kCapacity];
    out.push_back({e.objectName, e.clip ? e.clip->name() : std::string(), e.pitch, e.frame, e.aloud});
  }
  return out;
}

}  // namespace rr
