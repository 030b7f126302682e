// What tweens change: reading start values, writing eased values, and blending the position tweens of one object.

#include <cmath>

#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween_manager.h"

namespace engine {

using tween_detail::PositionBlend;
using tween_detail::Value4;

namespace {

// Exactly `from` at 0 and exactly `to` at 1; unclamped between, for curves that overshoot.
float Mix(float from, float to, float eased) {
  // The ends are returned as they are because from + (to - from) can round to something slightly
  // different from `to`.
  if (eased == 0.0f) return from;
  if (eased == 1.0f) return to;
  return from + (to - from) * eased;
}

Value4 Mix(const Value4& from, const Value4& to, float eased) {
  return {Mix(from.x, to.x, eased), Mix(from.y, to.y, eased), Mix(from.z, to.z, eased), Mix(from.w, to.w, eased)};
}

Value4 Sum(const Value4& a, const Value4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }

// Between world space and the space of the object's parent (where its local position lives).
Vec3 WorldPoint(const Transform& transform, Vec3 local) {
  return transform.Parent() ? transform.Parent()->TransformPoint(local) : local;
}
Vec3 LocalPoint(const Transform& transform, Vec3 world) {
  return transform.Parent() ? transform.Parent()->InverseTransformPoint(world) : world;
}
Vec3 LocalVector(const Transform& transform, Vec3 world) {
  // Transforming the origin too and subtracting it cancels the parent's translation, leaving only
  // its rotation and scale. With an unrotated, unscaled parent at x = 10, a change of 1 gives -9 -
  // (-10) = 1.
  if (!transform.Parent()) return world;
  return transform.Parent()->InverseTransformPoint(world) - transform.Parent()->InverseTransformPoint({});
}

// An exact test is enough: the sums are built from float offsets held in double, so d followed by
// -d gives a true zero.
bool SettledIsZero(const PositionBlend& blend) {
  return blend.settled[0] == 0.0 && blend.settled[1] == 0.0 && blend.settled[2] == 0.0;
}

}  // namespace

// Captures the start values and brings `end` into the form ApplyTween expects. Returns false when
// the tween is gone, either because its target was destroyed or because a getter ended it.
bool TweenManager::StartTween(uint32_t slot) {
  TweenRecord& tween = tweens_[slot];
  // The generation is noted before any game code runs, so a slot that was freed and reused
  // meanwhile is not mistaken for this tween.
  const NodeId node{slot, tween.generation, false};
  Object* target = tween.target.Get();
  if (tween.hasTarget && !target) {
    EndQuietly(node);
    return false;
  }
  switch (tween.kind) {
    case TweenKind::Move:
    case TweenKind::LocalMove:
    case TweenKind::Path: {
      auto& object = *static_cast<GameObject*>(target);
      const Transform& transform = object.GetTransform();
      // Acquired before the reference into blends_ is taken, since this may add a record to that
      // storage.
      const int32_t blendIndex = AcquireBlend(object);
      tweens_[slot].blend = blendIndex;
      TweenRecord& record = tweens_[slot];
      PositionBlend& blend = blends_[size_t(blendIndex)];
      if (!record.relative) {
        // An absolute move takes over from where the object rests, offsets of finished relative moves included.
        if (!SettledIsZero(blend)) {
          // Moves the settled offsets into the base without moving the object: base 5 with settled
          // 2 becomes base 7 with settled 0. Left in place, they would be added again on top of
          // the absolute target.
          blend.base = {float(double(blend.base.x) + blend.settled[0]), float(double(blend.base.y) + blend.settled[1]),
                        float(double(blend.base.z) + blend.settled[2])};
          blend.settled[0] = blend.settled[1] = blend.settled[2] = 0.0;
        }
        // The start is the base, without the live offsets of relative moves still running;
        // WriteBlend adds those on top, so including them here would count them twice.
        if (record.kind == TweenKind::Move) record.from = Value4::Of(WorldPoint(transform, blend.base));
        if (record.kind == TweenKind::LocalMove) record.from = Value4::Of(blend.base);
      } else {
        // The world change is converted once, with the parent as it stands now; later turns of the
        // parent do not redirect the move.
        if (record.kind == TweenKind::Move) record.change = LocalVector(transform, record.end.AsVec3());
        if (record.kind == TweenKind::LocalMove) record.change = record.end.AsVec3();
        record.offset = {};
      }
      if (record.kind == TweenKind::Path) {
        // Absolute: a curve in world space from the start; relative: a curve of offsets from zero, in the
        // parent's space.
        auto& payload = *record.payload;
        // Rebuilt from the given points on each start, so a previous curve leaves nothing behind.
        payload.curvePoints.clear();
        payload.curvePoints.push_back(record.relative ? Vec3{} : WorldPoint(transform, blend.base));
        for (const Vec3& point : payload.pathPoints) {
          payload.curvePoints.push_back(record.relative ? LocalVector(transform, point) : point);
        }
        payload.path.Build(payload.curvePoints);
      }
      // Leaves before the shared ending below: for relative moves `end` must stay a change, not
      // become an absolute value.
      return true;
    }
    case TweenKind::Scale:
      tween.from = Value4::Of(static_cast<GameObject*>(target)->GetTransform().LocalScale());
      break;
    case TweenKind::Rotate:
      tween.from = Value4::Of(static_cast<GameObject*>(target)->GetTransform().EulerAngles());
      break;
    case TweenKind::RotateZ: {
      tween.from = Value4::Of(static_cast<GameObject*>(target)->GetTransform().EulerAngles());
      // With equal start and end, Mix yields the start x and y throughout, so RotateZ can share
      // the write used by Rotate.
      tween.end.x = tween.from.x;
      tween.end.y = tween.from.y;
      if (tween.relative) tween.end.z += tween.from.z;
      return true;
    }
    case TweenKind::LocalRotate:
      tween.from = Value4::Of(static_cast<GameObject*>(target)->GetTransform().LocalEulerAngles());
      break;
    case TweenKind::SpriteColor: tween.from = Value4::Of(static_cast<SpriteRenderer*>(target)->GetColor()); break;
    case TweenKind::SpriteAlpha: {
      // Only the w channel is filled, and ApplyTween reads only that one for this kind.
      tween.from.w = static_cast<SpriteRenderer*>(target)->GetColor().a;
      if (tween.relative) tween.end.w += tween.from.w;
      return true;
    }
    case TweenKind::FloatValue:
    case TweenKind::Vec3Value:
    case TweenKind::ColorValue: break;
    case TweenKind::FloatProperty: {
      // The getter is game code: it may end this tween, which the caller checks.
      const float value = tweens_[slot].payload->getFloat();
      // Checked before the record is touched again. The slot is then indexed afresh, because a
      // getter that creates tweens may have moved the records.
      if (!Alive(node)) return false;
      tweens_[slot].from = Value4::Of(value);
      break;
    }
    case TweenKind::Vec3Property: {
      const Vec3 value = tweens_[slot].payload->getVec3();
      if (!Alive(node)) return false;
      tweens_[slot].from = Value4::Of(value);
      break;
    }
    case TweenKind::ColorProperty: {
      const Color value = tweens_[slot].payload->getColor();
      if (!Alive(node)) return false;
      tweens_[slot].from = Value4::Of(value);
      break;
    }
  }
  TweenRecord& record = tweens_[slot];
  // From here on `end` is absolute: a start of 3 with a relative 2 ends at 5, and ApplyTween need
  // not tell the two cases apart for these kinds.
  if (record.relative) record.end = Sum(record.from, record.end);
  return true;
}

// Writes the value for one eased progress, which may lie outside 0..1. Position tweens need the
// blend that StartTween acquired. False means the target was gone and the tween has been ended.
bool TweenManager::ApplyTween(uint32_t slot, float eased) {
  TweenRecord& tween = tweens_[slot];
  Object* target = tween.target.Get();
  if (tween.hasTarget && !target) {
    EndQuietly({slot, tween.generation, false});
    return false;
  }
  switch (tween.kind) {
    case TweenKind::Move:
    case TweenKind::LocalMove:
    case TweenKind::Path: {
      PositionBlend& blend = blends_[size_t(tween.blend)];
      // Must come before the base or the offsets change, while `written` still matches them;
      // otherwise a move made elsewhere would be overwritten.
      FoldOutsideChange(blend);
      const Transform& transform = *blend.transform;
      if (tween.relative) {
        const Vec3 offset = tween.kind == TweenKind::Path ? tween.payload->path.At(eased) : tween.change * eased;
        // Only the difference from this tween's last offset is added, so the shares of other
        // tweens in `live` stay intact: going from 2 to 3 adds 1.
        blend.live[0] += double(offset.x) - double(tween.offset.x);
        blend.live[1] += double(offset.y) - double(tween.offset.y);
        blend.live[2] += double(offset.z) - double(tween.offset.z);
        tween.offset = offset;
      } else if (tween.kind == TweenKind::Move) {
        // Converted from world space on each write, so the object keeps to its world line even
        // while its parent moves.
        blend.base = LocalPoint(transform, Mix(tween.from, tween.end, eased).AsVec3());
      } else if (tween.kind == TweenKind::LocalMove) {
        blend.base = Mix(tween.from, tween.end, eased).AsVec3();
      } else {
        blend.base = LocalPoint(transform, tween.payload->path.At(eased));
      }
      WriteBlend(blend);
      return true;
    }
    case TweenKind::Scale:
      static_cast<GameObject*>(target)->GetTransform().SetLocalScale(Mix(tween.from, tween.end, eased).AsVec3());
      return true;
    case TweenKind::Rotate:
    case TweenKind::RotateZ:
      static_cast<GameObject*>(target)->GetTransform().SetEulerAngles(Mix(tween.from, tween.end, eased).AsVec3());
      return true;
    case TweenKind::LocalRotate:
      static_cast<GameObject*>(target)->GetTransform().SetLocalEulerAngles(Mix(tween.from, tween.end, eased).AsVec3());
      return true;
    case TweenKind::SpriteColor:
      static_cast<SpriteRenderer*>(target)->SetColor(Mix(tween.from, tween.end, eased).AsColor());
      return true;
    case TweenKind::SpriteAlpha: {
      // Only alpha: a colour tween running alongside keeps its channels.
      auto* renderer = static_cast<SpriteRenderer*>(target);
      // The colour is read anew each time rather than remembered from the start, which is what
      // lets other changes to red, green and blue survive.
      renderer->SetColor(renderer->GetColor().WithAlpha(Mix(tween.from.w, tween.end.w, eased)));
      return true;
    }
    // Setters are game code; the payload outlives the call even if the tween ends inside it.
    case TweenKind::FloatValue:
    case TweenKind::FloatProperty: {
      const float value = Mix(tween.from.x, tween.end.x, eased);
      // The value is computed first and `tween` is not read after the call, since a setter may
      // start or end tweens. The result is true even if this tween ended inside it.
      if (tween.payload->setFloat) tween.payload->setFloat(value);
      return true;
    }
    case TweenKind::Vec3Value:
    case TweenKind::Vec3Property: {
      const Vec3 value = Mix(tween.from, tween.end, eased).AsVec3();
      if (tween.payload->setVec3) tween.payload->setVec3(value);
      return true;
    }
    case TweenKind::ColorValue:
    case TweenKind::ColorProperty: {
      const Color value = Mix(tween.from, tween.end, eased).AsColor();
      if (tween.payload->setColor) tween.payload->setColor(value);
      return true;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Position blends

int32_t TweenManager::AcquireBlend(GameObject& object) {
  // Records are found by the transform's address, which a later object can reuse; the owner
  // reference tells the two apart.
  Transform* transform = &object.GetTransform();
  const auto found = blendOf_.find(transform);
  if (found != blendOf_.end()) {
    const int32_t index = found->second;
    PositionBlend& blend = blends_[size_t(index)];
    if (blend.owner.Get() == &object) {
      // With no users, a matching position means the object still rests where the blend left it,
      // so the settled offsets are kept and a move back can cancel them.
      if (blend.users == 0 && transform->LocalPosition() != blend.written) {
        // Moved by something else while no move ran: that place is the new rest, old offsets no longer apply.
        blend.base = blend.written = transform->LocalPosition();
        blend.settled[0] = blend.settled[1] = blend.settled[2] = 0.0;
      } else {
        FoldOutsideChange(blend);
      }
      ++blend.users;
      return index;
    }
    // Left by a destroyed object whose memory now holds another one.
    blend.indexed = false;
    blendOf_.erase(found);
    // If tweens of the destroyed object still hold the record, it stays off the map until the last
    // of them releases it.
    if (blend.users == 0) {
      blend = PositionBlend{};
      freeBlends_.push_back(index);
    }
  }
  int32_t index = 0;
  if (!freeBlends_.empty()) {
    index = freeBlends_.back();
    freeBlends_.pop_back();
  } else {
    index = int32_t(blends_.size());
    blends_.emplace_back();
  }
  PositionBlend& blend = blends_[size_t(index)];
  blend = PositionBlend{};
  blend.owner = Ref<GameObject>(&object);
  blend.transform = transform;
  blend.base = blend.written = transform->LocalPosition();
  blend.users = 1;
  blend.indexed = true;
  blendOf_[transform] = index;
  return index;
}

void TweenManager::FoldOutsideChange(PositionBlend& blend) {
  // Splits an outside move from the offsets: with base 5 and 7 written, the offsets are 2; if the
  // object is now at 10, the base becomes 8 and the offsets remain 2.
  const Vec3 current = blend.transform->LocalPosition();
  if (current == blend.written) return;
  // Whatever else moved the object moved its base; the offsets stay on top.
  blend.base = current - (blend.written - blend.base);
  blend.written = current;
}

void TweenManager::WriteBlend(PositionBlend& blend) {
  // Summed in double and rounded to float once at the end, so small offsets do not gather rounding
  // errors.
  const Vec3 position{float(double(blend.base.x) + blend.settled[0] + blend.live[0]),
                      float(double(blend.base.y) + blend.settled[1] + blend.live[1]),
                      float(double(blend.base.z) + blend.settled[2] + blend.live[2])};
  blend.transform->SetLocalPosition(position);
  // Remembered so the next fold can tell this write from someone else's; without it, the tween's
  // own step would be folded into the base.
  blend.written = position;
}

// Gives up a tween's share of the blend. The tween must hold one: its index is used unchecked and
// then reset to -1.
void TweenManager::ReleaseBlend(TweenRecord& tween) {
  const int32_t index = tween.blend;
  tween.blend = -1;
  PositionBlend& blend = blends_[size_t(index)];
  const bool ownerAlive = blend.owner.Alive();
  // Done while the offsets still describe the last write; a destroyed owner has no transform to
  // read.
  if (ownerAlive) FoldOutsideChange(blend);
  // The offset passes from live to settled, so their sum and the object's place do not change. An
  // absolute move has nothing to hand over, as its result is already in `base`.
  if (tween.relative) {
    const Vec3 offset = tween.offset;
    blend.live[0] -= offset.x;
    blend.live[1] -= offset.y;
    blend.live[2] -= offset.z;
    blend.settled[0] += offset.x;
    blend.settled[1] += offset.y;
    blend.settled[2] += offset.z;
  }
  if (--blend.users > 0) return;
  // The last user: nothing is live any more, so drop the rounding the live sum may carry and write the exact rest.
  blend.live[0] = blend.live[1] = blend.live[2] = 0.0;
  if (ownerAlive) WriteBlend(blend);
  if (ownerAlive && !SettledIsZero(blend)) return;  // kept, so a later move back lands exactly
  // A record off the map must not erase by address, since that entry may now belong to a newer
  // object.
  if (blend.indexed) blendOf_.erase(blend.transform);
  blend = PositionBlend{};
  freeBlends_.push_back(index);
}

// Frees records kept only for their settled offsets once their object is gone, as no tween is left
// to release them. Free slots are skipped by their null transform, so none enters the free list
// twice; records with users are left to ReleaseBlend.
void TweenManager::SweepBlends() {
  for (size_t i = 0; i < blends_.size(); ++i) {
    PositionBlend& blend = blends_[i];
    if (!blend.transform || blend.users > 0 || blend.owner.Alive()) continue;
    if (blend.indexed) blendOf_.erase(blend.transform);
    blend = PositionBlend{};
    freeBlends_.push_back(int32_t(i));
  }
}

}  // namespace engine
