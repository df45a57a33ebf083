#pragma once
// The 27 playable characters. They share one rig and differ by palette, build, and what they wear
// on their heads and backs, so that each reads at a glance on a phone.
#include <cstdint>
#include <string_view>

#include "content/CharacterRig.h"
#include "platform/engine/GameObject.h"

namespace content {

enum class Headwear { None, Cap, Beanie, Crown, SantaHat, BearEars, CatEars, DogEars, OwlTufts, WolfEars, Ponytail, Bun,
                      Headphones, Bow };
enum class Extra { None, Snout, Beard, Tail, Shell, Cape, Skirt, BigEyes };

struct CharacterLook {
  const char* key;
  float height;  // overall scale
  float width;   // across the shoulders and hips
  uint32_t skin, hair, top, bottom, shoes, accent;
  Headwear hat;
  Extra extra;
  Extra extra2;
};

// In the order of the runner's character list.
const CharacterLook& LookOf(int index);

struct CharacterParts {
  rr::GameObject* model = nullptr;
  rr::GameObject* legLeft = nullptr;
  rr::GameObject* legRight = nullptr;
  rr::GameObject* handLeft = nullptr;
  rr::GameObject* handRight = nullptr;
  rr::GameObject* back = nullptr;
  CharacterRig* rig = nullptr;
  float footDrop = 0;  // from a hip to the sole, in the leg's own units
};

// A character figure under `parent`, named by its key, with an animator that offers every bool
// the runner sets, and its rig. Feet at the model's origin, facing +z.
CharacterParts BuildCharacter(rr::GameObject& parent, int index);

}  // namespace content
