/*
 * Draws the aim path by reusing scene objects instead of rebuilding them for each aim. SetAimLine
 * picks which stretches are drawn, DrawAimLineBody handles those ending at a wall, and
 * DrawAimLineHead finishes with whatever length is left. Pieces are created on first need and then
 * kept, surplus ones being hidden. Colouring is a separate pass over the pieces that exist at that
 * moment, so it belongs after the drawing that may create them.
 */
#include "shooting/aim_line.h"

#include <algorithm>
#include <array>

#include "board/bubbles/color_bubble.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/engine/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace Popvale {

namespace {

struct ColorSetText {
  ColorBubbleType type;
  const char* line;
  const char* subFlash;
  const char* glow;
  const char* particleEnd;
};

// Looked up by type, so the row order is free. The array size must match the rows: a missing row
// would leave an entry with null strings.
constexpr std::array<ColorSetText, 9> kColorSets = {{
    {ColorBubbleType::Black, "#00842E", "#009A89", "#009A89", "#019081"},
    {ColorBubbleType::Blue, "#0043B0", "#035063", "#0789D9", "#017FD6"},
    {ColorBubbleType::Brown, "#873300", "#6F3000", "#6F3000", "#AB4429"},
    {ColorBubbleType::Green, "#017B00", "#037311", "#037311", "#037311"},
    {ColorBubbleType::Orange, "#823204", "#8C0D00", "#8C0D00", "#8C0D00"},
    {ColorBubbleType::Pink, "#E924B9", "#A80094", "#A80094", "#A80094"},
    {ColorBubbleType::Purple, "#5724E9", "#3C0482", "#3C0482", "#3C0482"},
    {ColorBubbleType::Red, "#F10400", "#E21A00", "#E21A00", "#E21A00"},
    {ColorBubbleType::Yellow, "#784F0A", "#B46B00", "#B46B00", "#B46B00"},
}};

engine::Color AimColorFromHex(const char* text) {
  return engine::Color::FromHex(text).value_or(engine::Color::White());
}

}  // namespace

AimLineColors AimLineColorsFor(ColorBubbleType type) {
  for (const ColorSetText& set : kColorSets) {
    if (set.type == type)
      return {AimColorFromHex(set.line), AimColorFromHex(set.subFlash), AimColorFromHex(set.glow),
              AimColorFromHex(set.particleEnd)};
  }
  // No set matched; the empty braces take the struct's member defaults, which are white.
  return {};
}

namespace {

// The unsigned angle in degrees between a direction's (x, y) and +x.
float AimAngleFromX(engine::Vec3 direction) {
  // Being unsigned, it gives 90 for both (0, 1) and (0, -1); z is ignored.
  return engine::UnsignedAngle(engine::Vec2{direction.x, direction.y}, {1.0f, 0.0f});
}

}  // namespace

// Affects only pieces made from now on; those already created stay as they are.
void AimLine::SetTemplates(engine::GameObject* body, engine::GameObject* head, engine::GameObject* start) {
  bodyPrefab_ = body;
  headPrefab_ = head;
  startPrefab_ = start;
}

void AimLine::SetFactors(float bodyLength, float bodyScale, float headLength, float headScale) {
  a_ = bodyLength;
  b_ = bodyScale;
  c_ = headLength;
  d_ = headScale;
}

engine::GameObject* AimLine::Make(engine::GameObject* prefab) {
  if (!prefab) return nullptr;
  return GetGameObject()->GetWorld().Instantiate(*prefab, &GetTransform());
}

void AimLine::SetAimLine(const std::vector<engine::Vec3>& pointList, engine::Vec2 shootDir, float LimitLength) {
  // Counts every call, including one that ends up hiding the line.
  ++drawCount_;
  points_ = pointList;
  if (pointList.size() < 2) {
    engine::Log::Debug("AimLine: a path needs two points; the line is hidden");
    HideLine();
    return;
  }
  shown_ = true;
  if (pointList.size() == 2) {
    HideBodiesFrom(0);
    DrawAimLineHead(pointList, LimitLength);
  } else if ((pointList[1] - pointList[0]).Magnitude() <= LimitLength) {
    DrawAimLineBody(pointList, shootDir, LimitLength);
  } else {
    HideBodiesFrom(0);
    DrawAimLineHead({pointList[0], pointList[1]}, LimitLength);
  }
}

void AimLine::DrawAimLineBody(const std::vector<engine::Vec3>& pointList, engine::Vec2 shootDir, float LimitLength) {
  DrawLineParticleStart(pointList[0], shootDir);
  // Needs at least three points, which SetAimLine ensures; fewer than two would wrap this unsigned
  // value. Four points give two bodies and a head.
  const size_t stretches = pointList.size() - 2;
  while (bodies_.size() < stretches) {
    engine::GameObject* instance = Make(bodyPrefab_.Get());
    // Without this exit a missing template would loop forever; the bodies that do exist are still
    // drawn.
    if (!instance) break;
    bodies_.emplace_back(instance);
  }
  // Bodies left from an earlier path with more bounces would otherwise stay visible.
  HideBodiesFrom(stretches);
  float distance = 0.0f;
  for (size_t j = 0; j < stretches && j < bodies_.size(); ++j) {
    const engine::Vec3 along = pointList[j + 1] - pointList[j];
    distance = std::min(LimitLength, along.Magnitude());
    AimLineBody& body = bodies_[j];
    body.SetPosAndLength(pointList[j], pointList[j + 1], distance, a_, b_);
    body.SetAngle(AimAngleFromX(along));
    body.SetShown(true);
  }
  DrawAimLineHead(pointList, LimitLength - distance);
}

void AimLine::DrawAimLineHead(const std::vector<engine::Vec3>& pointList, float LimitLength) {
  // Takes the last two points, so the list must hold at least two.
  const engine::Vec3 start = pointList[pointList.size() - 2];
  const engine::Vec3 end = pointList.back();
  const engine::Vec3 along = end - start;
  // A longer path has already placed the start effect in DrawAimLineBody; here the direction comes
  // from the stretch itself.
  if (pointList.size() == 2) DrawLineParticleStart(pointList[0], {along.x, along.y});
  if (!head_) {
    engine::GameObject* instance = Make(headPrefab_.Get());
    if (!instance) return;
    head_.emplace(instance);
  }
  head_->SetPosAndLength(start, end, along.Magnitude(), c_, d_, LimitLength);
  head_->SetAngle(AimAngleFromX(along));
  head_->SetShown(true);
}

void AimLine::DrawLineParticleStart(engine::Vec3 pos, engine::Vec2 shootDir) {
  if (!start_.Get()) {
    start_ = Make(startPrefab_.Get());
    // Rebuilt together with the object, because the part caches pointers to that object's
    // components.
    startPart_ = AimLinePart(start_.Get());
  }
  engine::GameObject* start = start_.Get();
  if (!start) return;
  start->GetTransform().SetPosition(pos);
  // An aim straight up, (0, 1), gives (-90, 90, 0).
  start->GetTransform().SetEulerAngles({-engine::UnsignedAngle(shootDir, {1.0f, 0.0f}), 90.0f, 0.0f});
  if (!start->ActiveSelf()) start->SetActive(true);
}

void AimLine::HideBodiesFrom(size_t index) {
  for (size_t i = index; i < bodies_.size(); ++i) bodies_[i].SetShown(false);
}

void AimLine::SetAimLineColor(const Bubble* bubble) {
  if (const auto* colour = BubbleAs<ColorBubble>(bubble)) {
    colors_ = AimLineColorsFor(colour->Type);
    SetColor(*colors_);
  } else {
    colors_.reset();
    SetPropsColor();
  }
}

void AimLine::SetColor(const AimLineColors& colors) {
  // Hidden bodies are coloured too, so one shown again by a longer path already matches.
  for (AimLineBody& body : bodies_) body.SetColor(colors.line, colors.subFlash, colors.glow, colors.particleEnd);
  if (head_) head_->SetColor(colors.line, colors.subFlash, colors.particleEnd);
  startPart_.SetColor(colors.particleEnd);
}

void AimLine::SetPropsColor() {
  // Each live flash and line part takes one random value, so the number of existing segments
  // decides how far the seeded source advances.
  engine::Random& random = GetEngine().GetRandom();
  for (AimLineBody& body : bodies_) body.SetPropsColor(random);
  if (head_) head_->SetPropColor(random);
  startPart_.SetColor(engine::Color::White());
}

// Keeps the pieces, the path and the colours; the next SetAimLine shows the pieces again.
void AimLine::HideLine() {
  shown_ = false;
  HideBodiesFrom(0);
  if (head_) head_->SetShown(false);
  if (engine::GameObject* start = start_.Get(); start && start->ActiveSelf()) start->SetActive(false);
}

}  // namespace Popvale
