// The synthesised sounds: each one audible, in a sane length, and the music a seamless loop with no
// silent stretch.
#include "content/sound/SoundClips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace content {
namespace {

// Measures the peak and the root mean square of a clip's samples and holds the effects and the
// music to limits on them. levelOf does the measuring for a whole clip or a stretch of it. The
// effects are taken whole, while the music is also cut into seconds, so that one quiet passage
// can't hide in the average. The loop point is judged from the raw samples.
struct Level {
  float peak = 0;
  double rms = 0;
};

// Measures count samples from the given one, or all that remain when count is SIZE_MAX. That value
// is tested before the addition, which would otherwise overflow. A stretch that runs past the end
// is cut short there.
Level levelOf(const rr::AudioClip& clip, size_t from = 0, size_t count = SIZE_MAX) {
  const auto& s = clip.samples();
  const size_t end = std::min(s.size(), count == SIZE_MAX ? s.size() : from + count);
  Level l;
  double sum = 0;
  for (size_t i = from; i < end; ++i) {
    // Brings the samples to a scale where full volume is 1: a sample of 16384 becomes 0.5.
    const float v = static_cast<float>(s[i]) / 32768.f;
    l.peak = std::max(l.peak, std::fabs(v));
    sum += static_cast<double>(v) * v;
  }
  // An empty stretch has the level 0 instead of a division by zero. Samples of 0.5 and -0.5 give
  // 0.5, since squaring removes the sign.
  l.rms = end > from ? std::sqrt(sum / static_cast<double>(end - from)) : 0;
  return l;
}

TEST(SoundClips, EveryEffectIsAudibleAndShort) {
  const SoundClips& c = SoundClips::Get();
  struct Case {
    const char* name;
    const std::shared_ptr<const rr::AudioClip>& clip;
    float minSeconds, maxSeconds;
  } cases[] = {
      {"coin", c.coin, 0.1f, 0.5f},          {"swipe", c.swipe, 0.1f, 0.5f},
      {"police", c.police, 0.8f, 2.5f},      {"rumble", c.rumble, 0.3f, 1.f},
      {"item", c.item, 0.2f, 1.f},           {"click", c.click, 0.02f, 0.15f},
      {"revive", c.revive, 0.4f, 1.5f},      {"newhighscore", c.newHighScore, 0.8f, 2.5f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // This one must stop the test, because the lines below dereference the clip.
    ASSERT_NE(k.clip, nullptr);
    EXPECT_EQ(k.clip->name(), k.name);
    EXPECT_EQ(k.clip->sampleRate(), SoundClips::kSampleRate);
    EXPECT_GE(k.clip->length(), k.minSeconds);
    EXPECT_LE(k.clip->length(), k.maxSeconds);
    const Level l = levelOf(*k.clip);
    EXPECT_GT(l.peak, 0.4f);
    EXPECT_LT(l.peak, 0.9f);  // headroom: nothing clips at full volume
    // The peak alone could come from a single spike; the mean level shows that the sound has some
    // body.
    EXPECT_GT(l.rms, 0.03);
  }
}

TEST(SoundClips, TheMusicLoopsSeamlesslyAndNeverFallsSilent) {
  const rr::AudioClip& music = *SoundClips::Get().music;
  EXPECT_GE(music.length(), 45.f);
  const auto& s = music.samples();
  // Across the loop point the wave steps no further than 99 in 100 of its steps elsewhere: no click.
  std::vector<int> steps(s.size() - 1);
  for (size_t i = 1; i < s.size(); ++i) steps[i - 1] = std::abs(s[i] - s[i - 1]);
  // Puts at this index the value a full sort would put there, without sorting the rest. Of 1000
  // steps it is the one at index 990, with no larger step before it.
  std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
  // When the music loops, the first sample follows the last, so their difference is the step heard
  // at the join.
  EXPECT_LE(std::abs(s.front() - s.back()), steps[steps.size() * 99 / 100]);
  EXPECT_GT(levelOf(music).peak, 0.5f);
  const size_t second = static_cast<size_t>(SoundClips::kSampleRate);
  double quietest = 1, loudest = 0;
  // Only whole seconds are measured; a shorter remainder at the end is left out, as its level
  // would not compare fairly.
  for (size_t at = 0; at + second <= s.size(); at += second) {
    const double rms = levelOf(music, at, second).rms;
    quietest = std::min(quietest, rms);
    loudest = std::max(loudest, rms);
  }
  EXPECT_GT(quietest, 0.04) << "a silent second in the music";
  EXPECT_LT(loudest / quietest, 4.0) << "the sections differ too much in loudness";
}

}  // namespace
}  // namespace content
