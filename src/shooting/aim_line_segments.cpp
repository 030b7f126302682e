/*
 * Moves, stretches, turns and tints the copied template pieces that make up the aim line.
 * AimLinePart wraps one child object with its particles and renderer, and the body and head
 * classes combine several parts around a pivot. Placement runs through small helpers that accept
 * null, so a missing child drops only its own effect. A segment is shown or hidden as a whole
 * through its root object.
 */
#include "shooting/aim_line_segments.h"

#include "platform/core/random.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace Popvale {

namespace {

engine::Color AimHexColor(const char* text) { return engine::Color::FromHex(text).value_or(engine::Color::White()); }

// Accepts a null root, so a segment built from nullptr simply gets empty parts.
engine::GameObject* AimChild(engine::GameObject* root, const char* path) {
  return root ? root->FindChild(path) : nullptr;
}

// The pivot is reached as the line object's parent, so without a line child there is no pivot to
// move or turn.
engine::Transform* AimPartParent(const AimLinePart& part) {
  engine::GameObject* object = part.Object();
  return object ? object->GetTransform().Parent() : nullptr;
}

void PlaceAimPart(engine::GameObject* object, engine::Vec3 position) {
  if (object) object->GetTransform().SetPosition(position);
}

void TurnAimPart(engine::GameObject* object, engine::Vec3 euler) {
  if (object) object->GetTransform().SetEulerAngles(euler);
}

// The flash renderer's stretch: its Sliced height, the line's local y scale.
void StretchAimSegment(AimLinePart& flash, AimLinePart& line, float distance, float lengthScale, float scale) {
  // The flash receives a renderer height and the line a transform scale. For a body 3 long with
  // the default factors these are 3 x 0.26 = 0.78 and 3 x 2.13 = 6.39; the templates' own sizes
  // turn both back into 3 units.
  flash.SetStretchLength(distance * lengthScale);
  line.SetLocalYScale(distance * scale);
}

void SetAimPropsRanges(AimLinePart& flash, AimLinePart& line, engine::Random& random) {
  // The flash draws from the random source before the line; swapping the two changes the colours a
  // given seed yields.
  flash.SetColorRange(AimHexColor(AimLinePropsColors::kFlashMin), AimHexColor(AimLinePropsColors::kFlashMax), random);
  line.SetColorRange(AimHexColor(AimLinePropsColors::kLineMin), AimHexColor(AimLinePropsColors::kLineMax), random);
}

void ShowAimSegment(const engine::Ref<engine::GameObject>& go, bool shown) {
  // SetActive is called only on a real change, so redrawing the line every frame does not switch
  // shown objects again.
  if (engine::GameObject* object = go.Get(); object && object->ActiveSelf() != shown) object->SetActive(shown);
}

bool IsAimSegmentShown(const engine::Ref<engine::GameObject>& go) {
  const engine::GameObject* object = go.Get();
  return object && object->ActiveSelf();
}

}  // namespace

// --- AimLinePart ---

AimLinePart::AimLinePart(engine::GameObject* object) : object_(object) {
  if (!object) return;
  // Either component may be absent. These are plain pointers that do not notice the object's
  // destruction, which is why the methods below check object_ before using them.
  particles_ = object->GetComponent<engine::ParticleSystem>();
  renderer_ = object->GetComponent<engine::SpriteRenderer>();
}

void AimLinePart::SetColor(engine::Color color) {
  if (!object_.Get()) return;
  // Equal ends of the range give every particle the same colour.
  if (particles_) particles_->Settings().startColor = {color, color};
  if (renderer_) renderer_->SetColor(color);
}

void AimLinePart::SetColorRange(engine::Color min, engine::Color max, engine::Random& random) {
  if (!object_.Get()) return;
  if (particles_) particles_->Settings().startColor = {min, max};
  // Drawn even without a renderer, so the random sequence does not depend on which components the
  // part has. One value drives the whole blend: 0.5 gives the colour halfway between min and max.
  const float t = random.Value();
  if (renderer_) renderer_->SetColor(engine::Lerp(min, max, t));
}

void AimLinePart::SetStretchLength(float length) {
  if (!object_.Get() || !renderer_) return;
  // Only the height changes; the width stays as the template set it.
  renderer_->SetSize({renderer_->Size().x, length});
}

void AimLinePart::SetLocalYScale(float scale) {
  engine::GameObject* object = object_.Get();
  if (!object) return;
  engine::Transform& transform = object->GetTransform();
  const engine::Vec3 local = transform.LocalScale();
  transform.SetLocalScale({local.x, scale, local.z});
}

// Hides the cached pointer once the object is gone, so callers never receive a dangling one.
const engine::ParticleSystem* AimLinePart::Particles() const { return object_.Get() ? particles_ : nullptr; }

const engine::SpriteRenderer* AimLinePart::Renderer() const { return object_.Get() ? renderer_ : nullptr; }

// --- AimLineBody ---

AimLineBody::AimLineBody(engine::GameObject* instance)
    : go_(instance),
      glow_(AimChild(instance, "Line_glow")),
      lineFx_(AimChild(instance, "LineBody/Line_SubFlash")),
      line_(AimChild(instance, "LineBody/Line")),
      glowpoint_(AimChild(instance, "Line_glow/Particle System")),
      pointFx_(AimChild(instance, "Line_ParticleEnd")) {}

engine::Transform* AimLineBody::Pivot() const { return go_.Get() ? AimPartParent(line_) : nullptr; }

engine::Transform* AimLineBody::GlowTransform() const {
  engine::GameObject* glow = glow_.Get();
  return glow ? &glow->GetTransform() : nullptr;
}

void AimLineBody::SetPosAndLength(engine::Vec3 start, engine::Vec3 end, float distance, float lengthScale,
                                  float scale) {
  if (!go_.Get()) return;
  // The flash and line hang under the pivot and follow it; the glow and end point are outside it
  // and are placed separately.
  if (engine::Transform* pivot = Pivot()) pivot->SetPosition(start);
  StretchAimSegment(lineFx_, line_, distance, lengthScale, scale);
  PlaceAimPart(glow_.Get(), end);
  PlaceAimPart(pointFx_.Object(), end);
}

void AimLineBody::SetAngle(float angle) {
  if (!go_.Get()) return;
  // Flash and line stretch along their local y, so an aim at 90 degrees needs no turn and one at 0
  // degrees turns by -90.
  if (engine::Transform* pivot = Pivot()) pivot->SetEulerAngles({0.0f, 0.0f, angle - 90.0f});
  TurnAimPart(pointFx_.Object(), {angle - 180.0f, 90.0f, 0.0f});
}

void AimLineBody::SetColor(engine::Color line, engine::Color subFlash, engine::Color glow, engine::Color particleEnd) {
  // For Blue, the flash takes #0043B0 and the line #035063.
  lineFx_.SetColor(line);
  line_.SetColor(subFlash);
  glowpoint_.SetColor(glow);
  pointFx_.SetColor(particleEnd);
}

void AimLineBody::SetPropsColor(engine::Random& random) {
  SetAimPropsRanges(lineFx_, line_, random);
  glowpoint_.SetColor(engine::Color::White());
  pointFx_.SetColor(engine::Color::White());
}

void AimLineBody::SetShown(bool shown) { ShowAimSegment(go_, shown); }

// Reads the segment's own active flag and is false once the copy is destroyed.
bool AimLineBody::Shown() const { return IsAimSegmentShown(go_); }

// --- AimLineHead ---

AimLineHead::AimLineHead(engine::GameObject* instance)
    : go_(instance),
      lineFx_(AimChild(instance, "LineHead/Line_SubFlash")),
      line_(AimChild(instance, "LineHead/Line")),
      pointFx_(AimChild(instance, "Line_ParticleEnd")) {}

engine::Transform* AimLineHead::Pivot() const { return go_.Get() ? AimPartParent(line_) : nullptr; }

void AimLineHead::SetPosAndLength(engine::Vec3 start, engine::Vec3 end, float distance, float lengthScale, float scale,
                                  float LimitLength) {
  if (!go_.Get()) return;
  // Must come before the stretch and the end point, which both use the capped value. A stretch of
  // 4 with a limit of 2 is drawn 2 long; a limit of 0 leaves the head without length.
  if (distance > LimitLength) distance = LimitLength;
  if (engine::Transform* pivot = Pivot()) pivot->SetPosition(start);
  StretchAimSegment(lineFx_, line_, distance, lengthScale, scale);
  // From (3,0,0) towards (3,4,0) with a capped distance of 2, the end point lands at (3,2,0),
  // where the drawn line stops.
  PlaceAimPart(pointFx_.Object(), start + (end - start).Normalized() * distance);
}

void AimLineHead::SetAngle(float angle) {
  if (!go_.Get()) return;
  if (engine::Transform* pivot = Pivot()) pivot->SetEulerAngles({0.0f, 0.0f, angle - 90.0f});
  TurnAimPart(pointFx_.Object(), {angle, -90.0f, 0.0f});
}

void AimLineHead::SetColor(engine::Color line, engine::Color subFlash, engine::Color particleEnd) {
  lineFx_.SetColor(line);
  line_.SetColor(subFlash);
  pointFx_.SetColor(particleEnd);
}

void AimLineHead::SetPropColor(engine::Random& random) {
  SetAimPropsRanges(lineFx_, line_, random);
  pointFx_.SetColor(engine::Color::White());
}

void AimLineHead::SetShown(bool shown) { ShowAimSegment(go_, shown); }

bool AimLineHead::Shown() const { return IsAimSegmentShown(go_); }

}  // namespace Popvale
