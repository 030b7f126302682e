#pragma once
// A character on its own, for designers to look at without playing: one frame of one animation, or a contact
// sheet (one row per animation of the skeleton, in file order, frames evenly spaced over its duration, the last
// frame its end). Built in code like the gallery, on the gallery's dark background, 1 design pixel per 1/100
// world unit; the labels are returned in design pixels for the caller to draw with its text backend.

#include <string>
#include <vector>

namespace engine {
class Engine;
}  // namespace engine

namespace Popvale {

struct CharacterShotRequest {
  std::string skeleton;   // a skeleton resource, "UI/Horse/horse_SkeletonData"
  std::string animation;  // one frame: this animation
  float time = 0.0f;      // seconds into the animation; at or past its duration, its end pose
  bool sheet = false;     // every animation instead of one frame
};

struct CharacterLabel {
  std::string text;
  float x = 0.0f;  // design pixels, top-left
  float y = 0.0f;
};

struct CharacterScene {
  // "" when built; otherwise why not (a missing skeleton, an unknown animation).
  std::string error;
  std::vector<CharacterLabel> labels;
};

inline constexpr int kSheetFrames = 6;

CharacterScene BuildCharacterScene(engine::Engine& engine, const CharacterShotRequest& request);

}  // namespace Popvale
