#pragma once
// The manager's storage: one record per tween, per sequence and per object whose position tweens blend.
// Internal to the tween module; game code goes through TweenManager and the handles.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/math.h"
#include "platform/scene/object.h"
#include "platform/tween/catmull_rom_path.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_handle.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace engine::tween_detail {

// Times closer than this count as equal: a callback at t fires once elapsed >= t - kTimeEpsilon.
inline constexpr double kTimeEpsilon = 1e-6;
inline constexpr int kNoId = std::numeric_limits<int>::min();
inline constexpr uint32_t kNoParent = std::numeric_limits<uint32_t>::max();

// Up to four channels: a float, a Vec3 or a Color.
struct Value4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  static Value4 Of(float v) { return {v, 0.0f, 0.0f, 0.0f}; }
  static Value4 Of(Vec3 v) { return {v.x, v.y, v.z, 0.0f}; }
  static Value4 Of(Color c) { return {c.r, c.g, c.b, c.a}; }
  Vec3 AsVec3() const { return {x, y, z}; }
  Color AsColor() const { return {x, y, z, w}; }
};

enum class TweenKind : uint8_t {
  Move,         // world position
  LocalMove,    // local position
  Path,         // world position along a curve
  Scale,        // local scale
  Rotate,       // world Euler angles
  RotateZ,      // world Euler z; x and y keep their start values
  LocalRotate,  // local Euler angles
  SpriteColor,  // a sprite renderer's colour
  SpriteAlpha,  // a sprite renderer's alpha only
  FloatValue,   // a float handed to a callback
  Vec3Value,
  ColorValue,
  FloatProperty,  // read once through a getter, written through a setter
  Vec3Property,
  ColorProperty,
};

constexpr bool MovesPosition(TweenKind kind) {
  return kind == TweenKind::Move || kind == TweenKind::LocalMove || kind == TweenKind::Path;
}

// Which record a handle or a sequence item names.
struct NodeId {
  uint32_t slot = 0;
  uint32_t generation = 0;
  bool sequence = false;
};

// The playback state shared by tweens and sequences. The timeline runs from 0 to delay + loops * duration.
struct Timing {
  double position = 0.0;
  double duration = 0.0;  // one loop
  float delay = 0.0f;
  int loops = 1;       // -1: endless
  int loopsAsSet = 1;  // Complete may shorten endless loops; Restart brings the setting back
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  int id = kNoId;
  uint64_t birth = 0;           // not advanced by Advance number `birth` or earlier
  uint32_t serial = 0;          // grows on every seek: a callback that re-seeks or restarts is noticed by its caller
  uint32_t parent = kNoParent;  // the slot of the enclosing sequence
  long long loopsDone = 0;      // tweens: loops ended at `position`, to count OnStepComplete
  bool started = false;
  bool startFired = false;
  bool completed = false;
  bool playing = true;
  bool autoKill = true;
  bool ignoreTimeScale = false;
};

inline double TotalLength(const Timing& timing) {
  if (timing.loops < 0) return std::numeric_limits<double>::infinity();
  return double(timing.delay) + timing.duration * timing.loops;
}

// Shared so that a callback replaced or freed while it runs (it killed its own tween) stays alive until it returns:
// the caller holds a copy of the pointer for the duration of the call.
using SharedCallback = std::shared_ptr<const TweenCallback>;

struct Callbacks {
  SharedCallback onStart;
  SharedCallback onUpdate;
  SharedCallback onStepComplete;
  SharedCallback onComplete;
  SharedCallback onKill;
};

// What only some tweens need. Its setters are called straight from here; a payload whose tween ends while one of
// them runs is kept until the outermost manager call returns.
struct TweenPayload {
  std::vector<Vec3> pathPoints;  // the given points; the start is put in front when the tween starts
  std::vector<Vec3> curvePoints;
  CatmullRomPath path;
  std::function<void(float)> setFloat;
  std::function<void(Vec3)> setVec3;
  std::function<void(Color)> setColor;
  std::function<float()> getFloat;
  std::function<Vec3()> getVec3;
  std::function<Color()> getColor;
};

struct TweenRecord {
  uint32_t generation = 0;
  bool alive = false;
  bool relative = false;
  bool hasTarget = false;
  TweenKind kind = TweenKind::Move;
  Timing timing;
  Ref<Object> target;
  Value4 from;
  Value4 end;          // the end value, or the change when relative
  Vec3 change;         // additive moves: the change in the local space of the object's parent
  Vec3 offset;         // additive moves: the offset applied so far, same space
  int32_t blend = -1;  // position tweens: the object's blend record while started
  std::unique_ptr<Callbacks> callbacks;
  std::unique_ptr<TweenPayload> payload;
};

struct SequenceItem {
  enum class Kind : uint8_t { Tween, Sequence, Callback };
  Kind kind = Kind::Callback;
  NodeId node;
  uint32_t callback = 0;  // index into SequenceExtras::callbacks
  double start = 0.0;
};

struct SequenceExtras {
  Callbacks own;
  std::vector<SharedCallback> callbacks;  // inserted callbacks
};

struct SequenceRecord {
  uint32_t generation = 0;
  bool alive = false;
  bool hasTarget = false;
  Timing timing;
  Ref<Object> target;
  std::vector<SequenceItem> items;
  std::vector<uint32_t> callbackOrder;  // indices of callback items by time, made when it first starts
  double lastStart = 0.0;               // where Join puts the next item
  double inner = -1.0;                  // the items' time within the current loop; -1 before the first start
  long long loop = 0;                   // the loop the items are in
  std::unique_ptr<SequenceExtras> extras;
};

// How the position tweens of one object combine. The local position is base + settled + live:
//  - absolute moves (Move, LocalMove, Path) write `base`,
//  - additive moves add their current offset to `live`, and move it to `settled` when they end,
//  - a change made by anything else since the last write is folded into `base`.
// Offsets add up in double, so a move by d and a move by -d cancel exactly. A record outlives its tweens while
// `settled` is not zero, so a later move back still returns exactly to the start.
struct PositionBlend {
  Ref<GameObject> owner;
  Transform* transform = nullptr;
  Vec3 base;
  Vec3 written;  // the local position this record wrote last
  double settled[3] = {0.0, 0.0, 0.0};
  double live[3] = {0.0, 0.0, 0.0};
  int users = 0;
  bool indexed = false;  // found through the manager's map (false once its object has gone)
};

}  // namespace engine::tween_detail
