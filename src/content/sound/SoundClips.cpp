/*
 * Synthesises the game's effects and its looping music as mono float samples and wraps them as
 * audio clips. A make function sizes a Track, fills it through note, glide, the drum helpers or a
 * sample loop of its own, then passes the buffer to finish, which rounds off loud moments and sets
 * the peak. Oscillators work on phase counted in turns, and dt is the part of a turn that one
 * sample covers. Notes and drums are added on top of what the buffer holds, so voices may overlap
 * freely. The constructor renders the effects at once and leaves the music to a deferred callback.
 */
#include "content/sound/SoundClips.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace content {
namespace {

constexpr float kRate = static_cast<float>(SoundClips::kSampleRate);
constexpr float kTwoPi = 6.28318530718f;

// Twelve steps double the frequency, counted from note 69 at 440 Hz: 81 gives 880 Hz and 57 gives
// 220 Hz.
float midiHz(float midi) { return 440.f * std::exp2((midi - 69.f) / 12.f); }

// Sine by table: the music needs millions of samples at start.
class SineTable {
 public:
  // One full turn in kSize steps. The end point is not stored, because it equals entry 0, to which
  // the mask in operator() returns.
  SineTable() {
    for (size_t i = 0; i < kSize; ++i) table_[i] = std::sin(kTwoPi * static_cast<float>(i) / kSize);
  }
  float operator()(float phase) const {  // phase in turns
    // Removing the floor brings a phase of either sign into one turn, so kick and snare can let
    // theirs grow. Rounding can still give exactly kSize for a tiny negative phase; the mask below
    // turns that into entry 0.
    const float p = (phase - std::floor(phase)) * kSize;
    const size_t i = static_cast<size_t>(p);
    const float f = p - static_cast<float>(i);
    return table_[i & (kSize - 1)] * (1 - f) + table_[(i + 1) & (kSize - 1)] * f;
  }

 private:
  // Must stay a power of two, because kSize - 1 serves as the index mask.
  static constexpr size_t kSize = 4096;
  std::array<float, kSize> table_{};
};

// The table is filled on the first call and shared by all voices after that.
const SineTable& sine() {
  static const SineTable t;
  return t;
}

// Band-limited step correction, so that square and saw waves do not alias at 22 kHz.
float polyBlep(float t, float dt) {
  // Just after a jump the correction runs from -1 at t = 0 to 0 at t = dt; the branch below rises
  // from 0 to 1 just before it. A square's rising edge therefore meets at 0 from both sides
  // instead of leaping from -1 to 1.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.f;
  }
  if (t > 1.f - dt) {
    t = (t - 1.f) / dt;
    return t * t + t + t + 1.f;
  }
  return 0.f;
}

enum class Wave { Sine, Triangle, Square, Saw };

// One sample of a wave at phase t in [0, 1), with dt the phase step per sample.
template <Wave W>
inline float wave(float t, float dt, float duty) {
  if constexpr (W == Wave::Sine) {
    return sine()(t);
  } else if constexpr (W == Wave::Triangle) {
    // Climbs from -1 at t = 0 to 1 at t = 0.5 and back. It has no jumps, so it takes no polyBlep
    // correction.
    return 1.f - 4.f * std::fabs(t - 0.5f);
  } else if constexpr (W == Wave::Square) {
    float v = t < duty ? 1.f : -1.f;
    v += polyBlep(t, dt);
    // Shifts the phase so that the falling edge at t = duty lands on 0, where polyBlep expects a
    // jump: with duty 0.25, t = 0.25 gives 1, wrapped to 0. The correction is subtracted because
    // this edge goes down.
    float t2 = t + (1.f - duty);
    if (t2 >= 1.f) t2 -= 1.f;
    return v - polyBlep(t2, dt);
  } else {
    // The ramp drops from 1 to -1 where the phase wraps, hence the minus sign on the correction.
    return 2.f * t - 1.f - polyBlep(t, dt);
  }
}

// Chooses the wave for each sample, which suits the short sounds of glide and makePolice;
// renderNote fixes it at compile time instead.
float oscillate(Wave w, float phase, float dt, float duty = 0.5f) {
  const float t = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine: return wave<Wave::Sine>(t, dt, duty);
    case Wave::Triangle: return wave<Wave::Triangle>(t, dt, duty);
    case Wave::Square: return wave<Wave::Square>(t, dt, duty);
    case Wave::Saw: return wave<Wave::Saw>(t, dt, duty);
  }
  return 0.f;
}

// Attack, decay to a sustain level, release after the held time.
struct Envelope {
  float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.1f;
  // Both times count from the start of the note, and held is where the release begins. The release
  // scales whatever level the attack or decay has at t, so a note let go early fades from there
  // and not from the sustain level.
  float at(float t, float held) const {
    float level;
    if (t < attack) level = t / attack;
    else if (t < attack + decay) level = 1.f - (1.f - sustain) * (t - attack) / decay;
    else level = sustain;
    if (t > held) {
      const float r = (t - held) / release;
      level *= r >= 1.f ? 0.f : 1.f - r;
    }
    return level;
  }
  float total(float held) const { return held + release; }
};

// Noise that is the same on every run.
class Noise {
 public:
  float next() {
    // Unsigned arithmetic wraps modulo 2^32 by definition. Reading the state as signed and
    // dividing by 2^31 spreads it over -1 to 1.
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(static_cast<int32_t>(state_)) / 2147483648.f;
  }

 private:
  uint32_t state_ = 0x1234567u;
};

// The high-pass is the input minus the low-pass, so low and high both advance y_. Give each filter
// object one signal and one call per sample.
class OnePole {
 public:
  // The share of the gap to the input that is closed per sample: about 0.76 at 5000 Hz and 0.05 at
  // 180 Hz. y_ is kept, so makeSwipe can move the cutoff while the filter runs.
  void setCutoff(float hz) { a_ = 1.f - std::exp(-kTwoPi * hz / kRate); }
  float low(float x) { return y_ += a_ * (x - y_); }
  float high(float x) { return x - low(x); }

 private:
  float a_ = 1.f, y_ = 0.f;
};

// A mono buffer. `wrap` mixes what runs past the end back into the start (a seamless loop).
struct Track {
  std::vector<float> s;
  bool wrap = false;
  explicit Track(float seconds, bool wrapAround = false)
      : s(static_cast<size_t>(seconds * kRate)), wrap(wrapAround) {}
  void add(size_t i, float v) {
    // A wrapping track must hold at least one sample, since its length is the divisor here.
    if (i >= s.size()) {
      if (!wrap) return;
      i %= s.size();
    }
    s[i] += v;
  }
  size_t at(float seconds) const { return static_cast<size_t>(seconds * kRate); }
};

struct Tone {
  Wave wave = Wave::Sine;
  float duty = 0.5f;
  Envelope env;
  float vibratoDepth = 0.f;  // semitones
  // Swings per second; the delay below is in seconds from the start of the note.
  float vibratoRate = 5.5f;
  float vibratoDelay = 0.15f;
  float cutoff = 0.f;  // one-pole low-pass; 0 leaves it open
};

// Notes of one tone struck together (a chord shares the envelope and the pass over the samples).
template <Wave W, int N>
void renderNote(Track& tr, const Tone& tone, float start, float held, const float* midi, float gain) {
  const size_t first = tr.at(start);
  const size_t count = static_cast<size_t>(tone.env.total(held) * kRate);
  const size_t size = tr.s.size();
  float* out = tr.s.data();
  float phase[N] = {};
  float plainDt[N];
  for (int k = 0; k < N; ++k) plainDt[k] = midiHz(midi[k]) / kRate;
  OnePole lp;
  if (tone.cutoff > 0) lp.setCutoff(tone.cutoff);
  // The envelope in straight pieces between its corners, stepped per sample (a minute of music
  // is millions of samples).
  const Envelope& e = tone.env;
  float corners[5] = {0.f, e.attack, e.attack + e.decay, held, e.total(held)};
  // held may come before the attack or decay ends, hence the sort. The music's pluck has corners
  // 0, 0.002, 0.122, 0.05 and 0.10 s; sorted, its pieces end at 0.002, 0.05, 0.10 and 0.122, and
  // the last is skipped because count stops at 0.10.
  std::sort(corners, corners + 5);
  size_t i = 0;
  float bend = 1.f;
  for (int piece = 0; piece < 4; ++piece) {
    const size_t end = std::min(count, static_cast<size_t>(corners[piece + 1] * kRate));
    if (end <= i) continue;
    const float t0 = static_cast<float>(i) / kRate, t1 = static_cast<float>(end) / kRate;
    // Read afresh for each piece, so rounding in the steps does not build up across corners.
    float level = e.at(t0, held);
    const float step = (e.at(std::max(t0, t1 - 1e-6f), held) - level) / static_cast<float>(end - i);
    for (; i < end; ++i, level += step) {
      // Vibrato moves slowly: its bend is worked out every 16 samples.
      if (tone.vibratoDepth > 0 && (i & 15) == 0) {
        const float t = static_cast<float>(i) / kRate;
        // Until the delay has passed, bend stays 1. The sine then starts from 0, so the pitch does
        // not jump; a depth of 0.18 semitones moves it by about 1% each way.
        if (t > tone.vibratoDelay)
          bend = std::exp2(tone.vibratoDepth / 12.f * sine()(tone.vibratoRate * (t - tone.vibratoDelay)));
      }
      float v = 0.f;
      for (int k = 0; k < N; ++k) {
        const float dt = plainDt[k] * bend;
        v += wave<W>(phase[k], dt, tone.duty);
        phase[k] += dt;
        // One subtraction is enough as long as dt is below 1, that is for pitches below the sample
        // rate.
        if (phase[k] >= 1.f) phase[k] -= 1.f;
      }
      if (tone.cutoff > 0) v = lp.low(v);
      size_t at = first + i;
      if (at >= size) {
        // Later samples lie even further past the end, so the rest of the note can be dropped.
        if (!tr.wrap) return;
        at %= size;
      }
      out[at] += v * level * gain;
    }
  }
}

void note(Track& tr, const Tone& tone, float start, float held, float midi, float gain) {
  // Turns the wave into a template argument once per note, which keeps the switch out of the
  // sample loop.
  switch (tone.wave) {
    case Wave::Sine: return renderNote<Wave::Sine, 1>(tr, tone, start, held, &midi, gain);
    case Wave::Triangle: return renderNote<Wave::Triangle, 1>(tr, tone, start, held, &midi, gain);
    case Wave::Square: return renderNote<Wave::Square, 1>(tr, tone, start, held, &midi, gain);
    case Wave::Saw: return renderNote<Wave::Saw, 1>(tr, tone, start, held, &midi, gain);
  }
}

// A soft three-note chord on triangle waves (the music's pad).
void padChord(Track& tr, const Tone& tone, float start, float held, const std::array<float, 3>& midi, float gain) {
  // The three voices are summed without dividing by three, so gain counts per voice.
  renderNote<Wave::Triangle, 3>(tr, tone, start, held, midi.data(), gain);
}

// A pitch glide from one frequency to another (sweeps, sirens).
void glide(Track& tr, Wave wave, float start, float length, float hzFrom, float hzTo, float gain, Envelope env) {
  const size_t first = tr.at(start);
  const size_t count = static_cast<size_t>(length * kRate);
  float phase = 0.f;
  for (size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float k = t / length;
    // Equal times cover equal musical intervals: from 260 to 1040 Hz the halfway point is 520 Hz.
    // Both frequencies must be above zero.
    const float f = hzFrom * std::pow(hzTo / hzFrom, k);
    const float dt = f / kRate;
    phase += dt;
    if (phase > 1.f) phase -= 1.f;
    // Holding for length - release makes the fade end with the sweep: 0.45 s with a release of
    // 0.08 s starts to fade at 0.37 s.
    tr.add(first + i, oscillate(wave, phase, dt) * env.at(t, length - env.release) * gain);
  }
}

// A sine falling from 140 Hz towards 45 Hz. After 0.22 s the decay has left about 5% of the level,
// so the sound can stop there.
void kick(Track& tr, float start, float gain) {
  const size_t first = tr.at(start);
  const size_t count = static_cast<size_t>(0.22f * kRate);
  float phase = 0.f;
  for (size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float f = 45.f + 95.f * std::exp(-t * 30.f);
    phase += f / kRate;
    tr.add(first + i, sine()(phase) * std::exp(-t * 14.f) * gain);
  }
}

// The noise comes by reference so that successive hits continue its sequence; a new Noise for each
// hit would repeat the same burst.
void snare(Track& tr, Noise& noise, float start, float gain) {
  const size_t first = tr.at(start);
  const size_t count = static_cast<size_t>(0.16f * kRate);
  OnePole lp;
  lp.setCutoff(5000.f);
  float phase = 0.f;
  for (size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kRate;
    phase += 185.f / kRate;
    const float body = sine()(phase) * std::exp(-t * 30.f) * 0.5f;
    const float rattle = lp.low(noise.next()) * std::exp(-t * 22.f);
    tr.add(first + i, (body + rattle) * gain);
  }
}

void hat(Track& tr, Noise& noise, float start, float gain) {
  const size_t first = tr.at(start);
  const size_t count = static_cast<size_t>(0.045f * kRate);
  OnePole hp;
  hp.setCutoff(6000.f);
  for (size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kRate;
    tr.add(first + i, hp.high(noise.next()) * std::exp(-t * 70.f) * gain);
  }
}

// Scales the peak to `peak` after a gentle saturation, so loud moments round off instead of clipping.
std::vector<float> finish(std::vector<float> s, float peak) {
  float max = 0.f;
  for (float& v : s) {
    // A rational tanh: the same curve at a fraction of the cost over a minute of music.
    const float x = v > 3.f ? 3.f : (v < -3.f ? -3.f : v);
    // The limit of 3 belongs to this formula: it gives exactly 1 there (3 * 36 / 108) and would
    // climb past 1 beyond it. An input of 1 becomes 28 / 36, about 0.78.
    v = x * (27.f + x * x) / (27.f + 9.f * x * x);
    max = std::max(max, std::fabs(v));
  }
  // A silent buffer keeps its zeros instead of being divided by zero.
  if (max > 0.f)
    for (float& v : s) v *= peak / max;
  return s;
}

std::shared_ptr<const rr::AudioClip> clip(const char* name, std::vector<float> samples) {
  return rr::AudioClip::FromFloat(name, SoundClips::kSampleRate, samples);
}

// --- The effects ---------------------------------------------------------------------------------

std::vector<float> makeCoin() {
  // Must cover the last release: the second note ends at 0.06 + 0.06 + 0.16 = 0.28 s, and anything
  // past the end would be cut.
  Track tr(0.3f);
  Tone bell{Wave::Square, 0.25f, {0.002f, 0.05f, 0.35f, 0.16f}};
  bell.cutoff = 6000.f;
  note(tr, bell, 0.f, 0.05f, 83.f, 0.5f);    // B5
  note(tr, bell, 0.06f, 0.06f, 88.f, 0.55f);  // E6
  return finish(std::move(tr.s), 0.7f);
}

std::vector<float> makeSwipe() {
  Track tr(0.24f);
  Noise noise;
  OnePole lp, hp;
  hp.setCutoff(300.f);
  const size_t n = tr.s.size();
  for (size_t i = 0; i < n; ++i) {
    const float k = static_cast<float>(i) / static_cast<float>(n);
    // The filter opens from 700 Hz to 3900 Hz at the middle and closes again.
    lp.setCutoff(700.f + 3200.f * std::sin(3.14159f * k));
    // Rises over the first quarter and falls over the rest; both branches give 1 at k = 0.25, so
    // there is no step.
    const float env = k < 0.25f ? k / 0.25f : (1.f - k) / 0.75f;
    tr.s[i] = hp.high(lp.low(noise.next())) * env * 1.6f;
  }
  return finish(std::move(tr.s), 0.6f);
}

std::vector<float> makePolice() {
  Track tr(1.5f);
  const size_t n = tr.s.size();
  float phase = 0.f;
  for (size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    // Two tones, eased from one to the other, four times a second and a half.
    const float cycle = t / 0.375f;
    const float u = cycle - std::floor(cycle);
    // Capping u * 4 at 1 completes the change in the first quarter of each 0.375 s step, about 94
    // ms, and then holds the tone.
    const float ease = 0.5f - 0.5f * std::cos(3.14159f * std::min(1.f, u * 4.f));
    const bool high = static_cast<int>(cycle) % 2 == 1;
    // Even steps fall from 880 to 660 Hz and odd ones rise back, so each begins at the pitch where
    // the last one ended.
    const float hz = high ? 660.f + 220.f * ease : 880.f - 220.f * ease;
    const float dt = hz / kRate;
    phase += dt;
    if (phase > 1.f) phase -= 1.f;
    // Fades in over 50 ms and out over 250 ms. The 1.5 has to follow the track's length, or the
    // fade would miss its end.
    const float env = std::min(1.f, t / 0.05f) * std::min(1.f, (1.5f - t) / 0.25f);
    tr.s[i] = (oscillate(Wave::Triangle, phase, dt) * 0.7f + oscillate(Wave::Square, phase, dt, 0.5f) * 0.15f) * env;
  }
  return finish(std::move(tr.s), 0.55f);
}

std::vector<float> makeRumble() {
  Track tr(0.65f);
  Noise noise;
  OnePole lp, lp2;
  lp.setCutoff(180.f);
  lp2.setCutoff(120.f);
  float phase = 0.f;
  for (size_t i = 0; i < tr.s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    phase += (48.f + 20.f * std::exp(-t * 8.f)) / kRate;
    const float thump = sine()(phase) * std::exp(-t * 6.f);
    // Two low-passes in a row leave little of the noise, so it is raised by 6 to stand beside the
    // thump.
    const float grind = lp2.low(lp.low(noise.next())) * 6.f * std::exp(-t * 4.f);
    // The 8 ms fade-in keeps the sudden noise from starting with a click.
    tr.s[i] = (thump + grind) * std::min(1.f, t / 0.008f);
  }
  return finish(std::move(tr.s), 0.85f);
}

std::vector<float> makeItem() {
  Track tr(0.55f);
  Tone chime{Wave::Square, 0.3f, {0.003f, 0.06f, 0.4f, 0.14f}};
  chime.cutoff = 5000.f;
  const float notes[] = {72.f, 76.f, 79.f, 84.f, 88.f};
  for (int i = 0; i < 5; ++i) note(tr, chime, 0.065f * static_cast<float>(i), 0.06f, notes[i], 0.35f);
  Tone shine{Wave::Sine, 0.5f, {0.01f, 0.2f, 0.0f, 0.05f}};
  // Ends at 0.3 + 0.2 + 0.05 = 0.55 s, exactly the track's length.
  note(tr, shine, 0.3f, 0.2f, 96.f, 0.25f);
  return finish(std::move(tr.s), 0.6f);
}

std::vector<float> makeClick() {
  Track tr(0.06f);
  Noise noise;
  float phase = 0.f;
  for (size_t i = 0; i < tr.s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    phase += 1700.f / kRate;
    // The noise falls under both decays, so it colours only the first few milliseconds.
    tr.s[i] = (sine()(phase) * 0.8f + noise.next() * 0.3f * std::exp(-t * 400.f)) * std::exp(-t * 90.f);
  }
  return finish(std::move(tr.s), 0.55f);
}

std::vector<float> makeRevive() {
  Track tr(1.1f);
  glide(tr, Wave::Triangle, 0.f, 0.45f, 260.f, 1040.f, 0.5f, {0.02f, 0.1f, 0.9f, 0.08f});
  Tone bright{Wave::Square, 0.3f, {0.01f, 0.25f, 0.35f, 0.3f}};
  bright.cutoff = 4500.f;
  bright.vibratoDepth = 0.12f;
  // Enters at 0.42 s, just before the sweep ends at 0.45 s, so no gap is heard; its release ends
  // at 1.07 s.
  for (float m : {72.f, 76.f, 79.f, 84.f}) note(tr, bright, 0.42f, 0.35f, m, 0.22f);
  return finish(std::move(tr.s), 0.6f);
}

std::vector<float> makeNewHighScore() {
  Track tr(1.6f);
  Tone brass{Wave::Saw, 0.5f, {0.01f, 0.08f, 0.7f, 0.06f}};
  brass.cutoff = 3500.f;
  note(tr, brass, 0.00f, 0.11f, 72.f, 0.35f);
  note(tr, brass, 0.13f, 0.11f, 76.f, 0.35f);
  note(tr, brass, 0.26f, 0.11f, 79.f, 0.35f);
  // The copy keeps the wave and cutoff; the long envelope ends at 0.4 + 0.75 + 0.4 = 1.55 s,
  // inside the track.
  Tone hold = brass;
  hold.env = {0.015f, 0.2f, 0.6f, 0.4f};
  hold.vibratoDepth = 0.15f;
  for (float m : {72.f, 76.f, 79.f, 84.f}) note(tr, hold, 0.4f, 0.75f, m, 0.22f);
  Noise noise;
  for (int i = 0; i < 6; ++i) hat(tr, noise, 0.4f + 0.12f * static_cast<float>(i), 0.12f);
  return finish(std::move(tr.s), 0.65f);
}

// --- The music -----------------------------------------------------------------------------------

struct Chord {
  float bass;                // a root in the second and third octaves
  std::array<float, 3> tones;  // close voicing around middle C
};

// C, G, A minor, F, E minor, D minor.
constexpr Chord kC{48, {60, 64, 67}}, kG{43, {59, 62, 67}}, kAm{45, {60, 64, 69}}, kF{41, {60, 65, 69}},
    kEm{40, {59, 64, 67}}, kDm{38, {62, 65, 69}};

struct MelodyNote {
  float beat, length, midi;
};

struct Section {
  // Eight bars of four beats: makeMusic sets sections 32 beats apart, so a melody should end by
  // beat 32.
  std::array<Chord, 8> bars;
  std::vector<MelodyNote> melody;  // beats from the section's start
  bool halfTime;                   // the bridge breathes: kick on one, snare on three
};

std::vector<Section> sections() {
  // Melody notes: C5 = 72, D5 74, E5 76, F5 77, G5 79, A5 81, B5 83, C6 84, D6 86, E6 88.
  Section a{{kC, kG, kAm, kF, kC, kG, kF, kG},
            {{0, 1, 76}, {1, 1, 79}, {2, 1, 76}, {3, 1, 72},
             {4, 1.5f, 74}, {5.5f, .5f, 71}, {6, 1, 74}, {7, 1, 79},
             {8, 1, 72}, {9, 1, 76}, {10, 1.5f, 81}, {11.5f, .5f, 79},
             {12, 1, 77}, {13, 1, 76}, {14, 2, 72},
             {16, .5f, 76}, {16.5f, .5f, 77}, {17, 1, 79}, {18, 1, 84}, {19, 1, 79},
             {20, 1, 77}, {21, 1, 76}, {22, 2, 74},
             {24, 1, 72}, {25, 1, 74}, {26, 1, 76}, {27, 1, 77},
             {28, 2, 74}},
            false};
  Section b{{kAm, kF, kC, kG, kAm, kF, kG, kG},
            {{0, 1, 69}, {1, 1, 72}, {2, 2, 76},
             {4, 1, 77}, {5, .5f, 76}, {5.5f, .5f, 74}, {6, 2, 72},
             {8, 1, 67}, {9, 1, 72}, {10, 1, 76}, {11, 1, 79},
             {12, 1.5f, 79}, {13.5f, .5f, 77}, {14, 2, 74},
             {16, 1, 76}, {17, 1, 81}, {18, 1, 79}, {19, 1, 76},
             {20, 1, 77}, {21, 1, 81}, {22, 2, 84},
             {24, 1, 83}, {25, .5f, 81}, {25.5f, .5f, 79}, {26, 2, 74},
             {30, .5f, 71}, {30.5f, .5f, 72}, {31, 1, 74}},
            false};
  Section a2 = a;
  // Relies on the last note of a being the one at beat 28. It is cut from 2 beats to 1.5 to make
  // room for the note at 29.5, and the one at 30 fills the rest that a leaves.
  a2.melody.back() = {28, 1.5f, 74};
  a2.melody.push_back({29.5f, .5f, 71});
  a2.melody.push_back({30, 2, 67});
  Section c{{kF, kG, kEm, kAm, kDm, kG, kC, kC},
            {{0, 3, 81}, {3, 1, 79}, {4, 2, 83}, {6, 2, 86},
             {8, 3, 88}, {11, 1, 86}, {12, 4, 84},
             {16, 2, 81}, {18, 2, 77}, {20, 2, 79}, {22, 2, 83},
             {24, 4, 84}},
            true};
  return {a, b, a2, c};
}

constexpr float kBeat = 60.f / 124.f;  // 124 beats a minute
// 128 beats, about 61.9 s. The 4 must equal the number of sections returned above; a fifth would
// wrap round and sound over the first.
constexpr float kMusicSeconds = 4 * 32.f * kBeat;  // four sections of eight bars

std::vector<float> makeMusic() {
  const std::vector<Section> form = sections();
  // Wrapping carries the tails over the loop point: the last pad sounds for 1.74 + 0.45 s in a bar
  // of 1.94 s, so about 0.26 s of it lands at the start.
  Track tr(kMusicSeconds, true);
  Noise noise;

  Tone bass{Wave::Saw, 0.5f, {0.004f, 0.12f, 0.55f, 0.06f}};
  bass.cutoff = 600.f;
  Tone pluck{Wave::Square, 0.25f, {0.002f, 0.12f, 0.0f, 0.05f}};
  pluck.cutoff = 2800.f;
  Tone pad{Wave::Triangle, 0.5f, {0.35f, 0.5f, 0.6f, 0.45f}};
  Tone lead{Wave::Square, 0.5f, {0.01f, 0.12f, 0.6f, 0.09f}};
  lead.cutoff = 3200.f;
  lead.vibratoDepth = 0.18f;

  // Indices into the three chord tones, one for each eighth of the bar.
  static constexpr int kArp[8] = {0, 1, 2, 1, 0, 2, 1, 2};
  for (size_t si = 0; si < form.size(); ++si) {
    const Section& sec = form[si];
    const float sectionStart = static_cast<float>(si) * 32.f * kBeat;
    for (int bar = 0; bar < 8; ++bar) {
      const Chord& ch = sec.bars[bar];
      const float barStart = sectionStart + static_cast<float>(bar) * 4.f * kBeat;
      // Bass: root on the beat, octave on the off-beat.
      for (int e = 0; e < 8; ++e) {
        const float t = barStart + static_cast<float>(e) * 0.5f * kBeat;
        const float m = ch.bass + (e % 2 == 1 ? 12.f : 0.f);
        // Half time leaves out the octave notes and holds each root for 0.9 of a beat, so the bass
        // moves in quarters.
        if (sec.halfTime && e % 2 == 1) continue;
        note(tr, bass, t, (sec.halfTime ? 0.9f : 0.4f) * kBeat, m, 0.32f);
      }
      // Plucked arpeggio of the chord an octave up, in eighths.
      for (int e = 0; e < 8; ++e) {
        const float t = barStart + static_cast<float>(e) * 0.5f * kBeat;
        note(tr, pluck, t, 0.05f, ch.tones[kArp[e]] + 12.f, 0.10f);
      }
      // A soft pad holding the chord.
      padChord(tr, pad, barStart, 3.6f * kBeat, ch.tones, sec.halfTime ? 0.07f : 0.045f);
      // Drums.
      for (int beat = 0; beat < 4; ++beat) {
        const float t = barStart + static_cast<float>(beat) * kBeat;
        if (!sec.halfTime) {
          if (beat % 2 == 0) kick(tr, t, 0.55f);
          else snare(tr, noise, t, 0.3f);
        } else {
          if (beat == 0) kick(tr, t, 0.5f);
          if (beat == 2) snare(tr, noise, t, 0.25f);
        }
        hat(tr, noise, t, 0.09f);
        hat(tr, noise, t + 0.5f * kBeat, 0.06f);
      }
      // A snare run into the next section.
      if (bar == 7 && !sec.halfTime)
        for (int k = 0; k < 4; ++k)
          snare(tr, noise, barStart + (3.f + 0.25f * static_cast<float>(k)) * kBeat, 0.12f + 0.05f * static_cast<float>(k));
    }
    // Holding 92% of the length starts the release before the next note: a one-beat note of 0.484
    // s is let go after 0.445 s.
    for (const MelodyNote& n : sec.melody)
      note(tr, lead, sectionStart + n.beat * kBeat, n.length * kBeat * 0.92f, n.midi, 0.16f);
  }
  return finish(std::move(tr.s), 0.7f);
}

}  // namespace

// makeMusic is passed on without being called. The length given with it uses the same expression
// as Track's constructor, so the announced and rendered sample counts agree.
SoundClips::SoundClips()
    : coin(clip("coin", makeCoin())),
      swipe(clip("swipe", makeSwipe())),
      police(clip("police", makePolice())),
      rumble(clip("rumble", makeRumble())),
      item(clip("item", makeItem())),
      click(clip("click", makeClick())),
      revive(clip("revive", makeRevive())),
      newHighScore(clip("newhighscore", makeNewHighScore())),
      // The music is made when it first plays (a run without sound never needs it).
      music(rr::AudioClip::Deferred("music", kSampleRate, static_cast<size_t>(kMusicSeconds * kRate), makeMusic)) {}

const SoundClips& SoundClips::Get() {
  static const SoundClips clips;
  return clips;
}

}  // namespace content
