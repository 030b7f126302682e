#pragma once
// A skeleton as read from its file (assets/UI/README.md, "Skeletons"): bones in a hierarchy (a parent always
// comes before its children), slots in draw order (back to front) each on a bone, sprite attachments each
// belonging to a slot, and animations made of keyed timelines. Immutable once read; shared by every character
// that shows it. Everything refers to everything else by index, so posing never looks a name up.
//
// Units: skeleton space has y up, design pixels; rotations are degrees counter-clockwise.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/math.h"

namespace engine::anim {

struct BoneData {
  std::string name;
  int parent = -1;  // index of an earlier bone, -1 for a root
  Vec2 position = {0.0f, 0.0f};
  float rotation = 0.0f;
  Vec2 scale = {1.0f, 1.0f};
  float length = 0.0f;
};

struct SlotData {
  std::string name;
  int bone = 0;
  int attachment = -1;  // the setup attachment, -1 for none
  Color color = Color::White();
};

struct AttachmentData {
  std::string name;
  int slot = 0;
  std::string sprite;
  Vec2 position = {0.0f, 0.0f};  // in the bone's space
  Vec2 size = {1.0f, 1.0f};      // design pixels
  float rotation = 0.0f;
};

enum class CurveKind : uint8_t { Linear, Stepped, Bezier };

// How a key's value moves to the next key's. Bezier: the cubic from (0, 0) to (1, 1) with control points
// (x1, y1) and (x2, y2) over the span (time share, value share); x1 and x2 are kept inside 0..1.
struct Curve {
  CurveKind kind = CurveKind::Linear;
  float x1 = 0.0f;
  float y1 = 0.0f;
  float x2 = 1.0f;
  float y2 = 1.0f;
  // The value share at time share `t` (0..1) of the span.
  float Apply(float t) const;
};

enum class TimelineKind : uint8_t { Rotate, Translate, Scale, Color, Attachment };

struct Key {
  float time = 0.0f;
  // Rotate: value[0]; translate and scale: value[0..1]; colour: r, g, b, a; attachment: value unused.
  float value[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  int attachment = -1;  // attachment keys: the attachment shown from this key on, -1 for none
  Curve curve;
};

struct Timeline {
  TimelineKind kind = TimelineKind::Rotate;
  int target = 0;         // a bone (rotate, translate, scale) or a slot (colour, attachment)
  std::vector<Key> keys;  // by time, ascending
};

struct AnimationData {
  std::string name;
  float duration = 0.0f;
  std::vector<Timeline> timelines;
};

struct SkeletonData {
  std::string name;
  Vec2 size = {0.0f, 0.0f};
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;
  std::vector<AttachmentData> attachments;
  std::vector<AnimationData> animations;

  // Indices by name, -1 when there is none.
  int FindBone(std::string_view name) const;
  int FindSlot(std::string_view name) const;
  int FindAttachment(std::string_view name) const;
  const AnimationData* FindAnimation(std::string_view name) const;
};

}  // namespace engine::anim
