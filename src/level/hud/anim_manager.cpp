/*
 * Flies booster icons from around the canvas's centre to a point in the level, with a burst where
 * each starts and lands, and makes two sprite templates for other code to copy. Awake puts the
 * canvas behind the views already up; GetPropsAnim fills it with images and records an entry per
 * prop. Update adds the frame's time to each entry and lets AdvanceProp derive the whole look from
 * that time, erasing the entry once it reports the end. The canvas owns the images and the entries
 * only point at them, so both must be dropped together.
 */
#include "level/hud/anim_manager.h"

#include <memory>

#include "level/hud/game_ui.h"
#include "platform/engine/engine.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/tween/ease.h"
#include "platform/ui/ui_component.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_root.h"

namespace Popvale {

namespace {
constexpr float kEffectSize = 260.0f;
// The effect templates' pictures, in design pixels when a graph hosts them.
constexpr int kCoinPixels = 120;
constexpr int kSparklePixels = 200;

// Each sprite becomes a child whose sorting order is its place in the list, so later ones are
// drawn over earlier ones: in startPerfab the rays get 0 and the star 1.
engine::GameObject* MakeEffectTemplate(engine::World& world, const char* name,
                                       std::initializer_list<std::pair<const char*, int>> sprites) {
  engine::GameObject* root = world.CreateTemplate(name);
  int order = 0;
  for (const auto& [sprite, pixels] : sprites) {
    engine::GameObject* child = world.CreateObject(sprite, &root->GetTransform());
    auto* renderer = child->AddComponent<engine::SpriteRenderer>(std::make_shared<const engine::Sprite>(sprite, pixels, pixels, 1.0f));
    renderer->SetSortingOrder(order++);
  }
  return root;
}

float PropStage(float time, float start, float length) { return (time - start) / length; }
}  // namespace

// GetPropsAnim indexes this list with the enum's numeric value, so the order here has to follow
// the enum.
const std::vector<std::string>& AnimManager::propSprites() {
  static const std::vector<std::string> sprites = {"UI_PropSuperAim", "UI_BoosterRainbow", "UI_BoosterHorizontalBomb",
                                                   "UI_BoosterCircleBomb", "UI_BoosterMissile"};
  return sprites;
}

void AnimManager::Awake() {
  MonoSingle<AnimManager>::Awake();
  engine::ui::UiRoot& root = GetEngine().GetUi();
  auto view = std::make_unique<engine::ui::UiComponent>();
  view->SetName(kViewName);
  view->SetSize(engine::ui::kUiDesignSize);
  // Half the difference centres the view: a root 200 wider than the design gives an offset of 100.
  view->SetPosition((root.Size() - engine::ui::kUiDesignSize) * 0.5f);
  view->SetRelations(engine::ui::kRelateCenter);
  view->SetTouchable(false);
  // Under whatever is up already; the level scene makes the HUD after this, under it.
  canvas_ = static_cast<engine::ui::UiComponent*>(root.AddBackView(std::move(view)));

  engine::World& world = GetGameObject()->GetWorld();
  coinPerfab = MakeEffectTemplate(world, "coinPerfab", {{"UI_Coin", kCoinPixels}});
  startPerfab = MakeEffectTemplate(world, "startPerfab", {{"UI_Rays", kSparklePixels}, {"UI_Star", kSparklePixels / 2}});
}

void AnimManager::OnDestroy() {
  // The entries point at images the canvas owns, so they go before it does. The null canvas_ then
  // turns later GetPropsAnim calls into no-ops.
  props_.clear();
  if (canvas_) GetEngine().GetUi().RemoveView(canvas_);
  canvas_ = nullptr;
}

engine::ui::UiImage* AnimManager::AddEffect(engine::Vec2 centre) {
  auto effect = std::make_unique<engine::ui::UiImage>();
  effect->SetName("propEffct(Clone)");
  effect->SetSprite("UI_Rays");
  effect->SetSize({kEffectSize, kEffectSize});
  // Positions are top left corners, so half the size, 130, is taken off to centre the picture on
  // the point.
  effect->SetPosition(centre - effect->Size() * 0.5f);
  effect->SetTouchable(false);
  // The props are drawn over the effects.
  return static_cast<engine::ui::UiImage*>(canvas_->AddChildAt(std::move(effect), 0));
}

void AnimManager::GetPropsAnim(PurchasableBoosterBubbleType boosterBubbleType, int number, engine::Vec2 origin,
                               engine::Vec3 destination) {
  if (!canvas_) return;
  const size_t type = size_t(boosterBubbleType);
  // The cast to size_t makes a negative value huge, so this one comparison guards both ends of the
  // list.
  const std::string sprite = type < propSprites().size() ? propSprites()[type] : std::string();
  const engine::Vec2 centre = canvas_->Size() * 0.5f;
  const engine::Vec2 to = GameUi::WorldToHud(camera_, destination);
  engine::Random& random = GetEngine().GetRandom();
  for (int i = 0; i < number; ++i) {
    const int r1 = random.Range(-200, 200);
    const int r2 = random.Range(-50, 50);
    Prop prop;
    // The origin counts y upwards and the canvas downwards, hence the minus: origin.y 100 with r2
    // 20 starts the prop 120 pixels above the centre.
    prop.from = {centre.x + origin.x + float(r1), centre.y - (origin.y + float(r2))};
    prop.to = to;
    prop.delay = kPropDelayStep * float(i);
    auto image = std::make_unique<engine::ui::UiImage>();
    image->SetName("propPrefab(Clone)");
    image->SetSprite(sprite);
    image->SetSize({kPropSize, kPropSize});
    image->SetPosition(prop.from - image->Size() * 0.5f);
    image->SetScale({0.0f, 0.0f});
    image->SetTouchable(false);
    prop.image = static_cast<engine::ui::UiImage*>(canvas_->AddChild(std::move(image)));
    prop.startEffect = AddEffect(prop.from);
    props_.push_back(prop);
  }
  // Gives the new props their first look at once, without waiting for Update. Props from earlier
  // calls are recomputed from an unchanged time, so they do not jump.
  for (Prop& prop : props_) AdvanceProp(prop);
}

bool AnimManager::AdvanceProp(Prop& prop) {
  const float t = prop.time;
  const float grown = prop.delay + kPropGrowTime;
  const float arrived = grown + kPropMoveTime;
  const float shrunk = arrived + kPropShrinkTime;
  // The effects: a swell and fade over their second.
  for (engine::ui::UiImage* effect : {prop.startEffect, prop.endEffect}) {
    if (!effect) continue;
    // The first burst starts with the request, not after the prop's delay, so a late prop's burst
    // may be over before its icon appears.
    const float born = effect == prop.startEffect ? 0.0f : arrived;
    // The cap holds a finished burst at alpha 0 until the cleanup below removes it.
    const float share = std::min(1.0f, (t - born) / kEffectLife);
    const float scale = 0.4f + engine::EaseValue(engine::Ease::OutQuad, share);
    effect->SetScale({scale, scale});
    effect->SetAlpha(1.0f - share);
  }
  if (prop.image) {
    float scale = 0.0f;
    if (t >= prop.delay && t < arrived) {
      scale = engine::EaseValue(engine::Ease::InOutBack, PropStage(t, prop.delay, kPropGrowTime));
    } else if (t >= arrived) {
      scale = 1.0f - engine::EaseValue(engine::Ease::InOutBack, PropStage(t, arrived, kPropShrinkTime));
    }
    // In-back eases below 0 at first, so the prop draws back a little from its destination before
    // it flies there.
    const float move = t < grown ? 0.0f : engine::EaseValue(engine::Ease::InBack, PropStage(t, grown, kPropMoveTime));
    const engine::Vec2 at = prop.from + (prop.to - prop.from) * move;
    prop.image->SetPosition(at - prop.image->Size() * 0.5f);
    prop.image->SetScale({scale, scale});
    // The time test stays true on later frames, so the null check keeps this to one burst. Coming
    // before the removal, it also works when one long frame passes both arrival and shrinking.
    if (t >= arrived && !prop.endEffect) prop.endEffect = AddEffect(prop.to);
    if (t >= shrunk) {
      canvas_->RemoveChild(prop.image);
      prop.image = nullptr;
    }
  }
  // The landing burst begins at arrival, so it has faded out 0.2 s before this moment and nothing
  // visible is cut off.
  if (t >= shrunk + kEffectLife) {
    // std::ref lets the loop variable bind to the prop's own pointers; a plain list would hold
    // copies and the fields would keep pointing at removed images.
    for (engine::ui::UiImage*& effect : {std::ref(prop.startEffect), std::ref(prop.endEffect)}) {
      if (effect) canvas_->RemoveChild(effect);
      effect = nullptr;
    }
    return false;
  }
  return true;
}

void AnimManager::Update() {
  if (props_.empty()) return;
  const float seconds = GetEngine().GetTime().deltaTime;
  // Erasing moves the next prop into slot i, so the index advances only when a prop is kept;
  // otherwise that neighbour would miss this frame's time.
  for (size_t i = 0; i < props_.size();) {
    props_[i].time += seconds;
    if (AdvanceProp(props_[i])) {
      ++i;
    } else {
      props_.erase(props_.begin() + std::ptrdiff_t(i));
    }
  }
}

}  // namespace Popvale
