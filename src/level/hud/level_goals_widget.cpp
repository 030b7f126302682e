/*
 * Builds a row of goal counters and keeps them in step with the collected events. LevelGoalsWidget
 * picks a widget class for each goal and lays the row out; each widget then listens by itself, and
 * its HandleEvent passes matching amounts to the shared Collect, which updates the count and the
 * tick. The UI tree owns the groups, images and texts, while LevelGoalsWidget owns the widget
 * objects, so deleting a widget must also take its group out of the tree. Build has to come before
 * Initialize, or no widgets are made.
 */
#include "level/hud/level_goals_widget.h"

#include <algorithm>

#include "board/bubbles/color_bubble.h"
#include "board/pools/object_pool.h"
#include "game/sound_player.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_component.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace Popvale {

namespace {
constexpr engine::Color kGoalCountColor = {1.0f, 0.98f, 0.9f, 1.0f};
constexpr engine::Color kGoalCountOutline = {0.1f, 0.06f, 0.28f, 1.0f};
// A widget's width and its count's height, in icon sizes.
constexpr float kGoalItemWidth = 1.2f;
constexpr float kGoalTextHeight = 0.56f;
constexpr float kGoalTickSize = 0.58f;
}  // namespace

// The sprite is found by name, so the text ToString gives for a type is part of the picture's
// name; changing one means changing the other.
std::string GoalBubbleSprite(ColorBubbleType type) {
  std::string sprite = "ColorBubble_";
  sprite += ToString(type);
  return sprite;
}

std::string GoalCollectableSprite(CollectableBubbleType type) {
  std::string sprite = "CollectableBubble_";
  sprite += ToString(type);
  return sprite;
}

LevelGoalWidget::LevelGoalWidget(engine::ui::UiObject& parent, std::string name, std::string sprite,
                                 float iconSize)
    : parent_(&parent) {
  auto item = std::make_unique<engine::ui::UiGroup>();
  item->SetName(std::move(name));
  item->SetSize({iconSize * kGoalItemWidth, iconSize * (1.0f + kGoalTextHeight)});
  item->SetTouchable(false);

  auto image = std::make_unique<engine::ui::UiImage>();
  image->SetName("Item");
  image->SetSprite(std::move(sprite));
  image->SetSize({iconSize, iconSize});
  image->SetPosition({(item->Size().x - iconSize) * 0.5f, 0.0f});
  image_ = static_cast<engine::ui::UiImage*>(item->AddChild(std::move(image)));

  auto text = std::make_unique<engine::ui::UiText>();
  text->SetName("Text");
  text->SetSize({item->Size().x, iconSize * kGoalTextHeight});
  // With an icon of 100 the count starts at 96, slightly over the icon's foot, and ends at 152,
  // inside the item's height of 156.
  text->SetPosition({0.0f, iconSize * 0.96f});
  engine::ui::UiTextRun style;
  style.fontSize = iconSize * kGoalTextHeight;
  style.color = kGoalCountColor;
  style.outline = kGoalCountOutline;
  style.outlineWidth = style.fontSize / 8.0f;
  style.bold = true;
  style.align = engine::ui::TextHAlign::Center;
  style.valign = engine::ui::TextVAlign::Middle;
  text->SetStyle(style);
  text_ = static_cast<engine::ui::UiText*>(item->AddChild(std::move(text)));

  auto tick = std::make_unique<engine::ui::UiImage>();
  tick->SetName("TickImage");
  tick->SetSprite("UI_Tick");
  const float tickSize = iconSize * kGoalTickSize;
  tick->SetSize({tickSize, tickSize});
  // The tick hangs over the icon's lower right corner. With an icon of 100 it is 58 wide and
  // stands at (69.4, 50.7), so it reaches 17.4 past the icon's right edge and 8.7 below its foot.
  tick->SetPosition({image_->Position().x + iconSize - tickSize * 0.7f, iconSize - tickSize * 0.85f});
  tick_ = static_cast<engine::ui::UiImage*>(item->AddChild(std::move(tick)));

  item_ = static_cast<engine::ui::UiGroup*>(parent.AddChild(std::move(item)));
  // The token watches the item without owning it, so the destructor can tell whether item_ still
  // points at something.
  itemLife_ = item_->LifeToken();
}

// The token speaks for parent_ too: the parent owns the item, so a living item is taken to mean a
// living parent. Without the test, both pointers could be stale here.
LevelGoalWidget::~LevelGoalWidget() {
  // The HUD's view may have gone first (the scene torn down).
  if (parent_ && item_ && !itemLife_.expired()) parent_->RemoveChild(item_);
}

bool LevelGoalWidget::TickShown() const { return tick_ && tick_->Visible(); }

void LevelGoalWidget::Initialize(int amount) {
  count_ = amount;
  tick_->SetVisible(false);
  text_->SetText(std::to_string(count_));
}

// The tick's visibility doubles as the mark that the goal was reached, so it is tested for the
// sound before it is set. With 2 left, collecting 3 gives -1: the sound plays, the tick shows and
// the count goes back to 0. A later event goes below 0 again but finds the tick and stays silent.
void LevelGoalWidget::Collect(int amount) {
  count_ -= amount;
  if (count_ <= 0) {
    if (!tick_->Visible()) SoundPlayer::PlaySoundFx(kReachedSound);
    tick_->SetVisible(true);
    count_ = 0;
  }
  text_->SetText(std::to_string(count_));
}

CollectBubblesGoalWidget::CollectBubblesGoalWidget(engine::ui::UiObject& parent, ColorBubbleType type, int amount,
                                                   float iconSize)
    : LevelGoalWidget(parent, "CollectBubblesGoalWidget(Clone)", GoalBubbleSprite(type), iconSize), type_(type) {
  Initialize(amount);
  // Registering comes last, so an event can only find a widget whose images exist and whose count
  // is set.
  EventManager::RegisterListener<BubblesCollectedEvent>(this);
}

CollectBubblesGoalWidget::~CollectBubblesGoalWidget() {
  // This runs before the base destructor takes the item away, so no event reaches a widget that is
  // half gone.
  EventManager::UnregisterListener<BubblesCollectedEvent>(this);
}

void CollectBubblesGoalWidget::HandleEvent(const BubblesCollectedEvent& evt) {
  if (evt.Type == type_) Collect(evt.Amount);
}

CollectCollectablesGoalWidget::CollectCollectablesGoalWidget(engine::ui::UiObject& parent, CollectableBubbleType type,
                                                             int amount, float iconSize)
    : LevelGoalWidget(parent, "CollectCollectablesGoalWidget(Clone)", GoalCollectableSprite(type), iconSize),
      type_(type) {
  Initialize(amount);
  EventManager::RegisterListener<CollectablesCollectedEvent>(this);
}

CollectCollectablesGoalWidget::~CollectCollectablesGoalWidget() {
  EventManager::UnregisterListener<CollectablesCollectedEvent>(this);
}

void CollectCollectablesGoalWidget::HandleEvent(const CollectablesCollectedEvent& evt) {
  if (evt.Type == type_) Collect(evt.Amount);
}

CollectLeavesGoalWidget::CollectLeavesGoalWidget(engine::ui::UiObject& parent, int amount, float iconSize)
    : LevelGoalWidget(parent, "CollectLeavesGoalWidget(Clone)", kGoalLeafSprite, iconSize) {
  Initialize(amount);
  EventManager::RegisterListener<LeavesCollectedEvent>(this);
}

CollectLeavesGoalWidget::~CollectLeavesGoalWidget() { EventManager::UnregisterListener<LeavesCollectedEvent>(this); }

// Leaves have no kind to compare, so each event counts in full.
void CollectLeavesGoalWidget::HandleEvent(const LeavesCollectedEvent& evt) { Collect(evt.Amount); }

// Only the address of the area is kept, so the area must outlive its use by Initialize.
void LevelGoalsWidget::Build(engine::ui::UiObject& area, float iconSize) {
  area_ = &area;
  iconSize_ = iconSize;
}

void LevelGoalsWidget::Initialize(const std::vector<LevelGoalPtr>& goals,
                                  const std::vector<ObjectPool*>& randomizedBubblePrefabs) {
  // The old widgets go first, even when there is no area; otherwise two sets would count the same
  // events side by side.
  Reset();
  if (!area_) return;
  for (const LevelGoalPtr& goal : goals) {
    // The goal's class decides the widget. A null goal or one of another class fails all four
    // casts and gets no widget, and the row closes up without a gap.
    if (auto* bubbles = dynamic_cast<CollectBubblesGoal*>(goal.get())) {
      widgets_.push_back(
          std::make_unique<CollectBubblesGoalWidget>(*area_, bubbles->Type, bubbles->Amount, iconSize_));
    } else if (auto* random = dynamic_cast<CollectRandomBubblesGoal*>(goal.get())) {
      // The colour at the goal's place in the level's shuffled colours (no wrap-around).
      const size_t index = size_t(random->Type);
      const ObjectPool* pool = index < randomizedBubblePrefabs.size() ? randomizedBubblePrefabs[index] : nullptr;
      const ColorBubble* colour = pool && pool->Prefab ? pool->Prefab->GetComponent<ColorBubble>() : nullptr;
      // The goal itself is changed, although the vector is const, because the vector holds
      // pointers. When no colour is found (index past the end, null pool, no prefab or no
      // ColorBubble on it), ConcreteType keeps the value it had and the widget below counts that.
      if (colour) random->ConcreteType = colour->Type;
      widgets_.push_back(
          std::make_unique<CollectBubblesGoalWidget>(*area_, random->ConcreteType, random->Amount, iconSize_));
    } else if (auto* collectables = dynamic_cast<CollectCollectablesGoal*>(goal.get())) {
      widgets_.push_back(std::make_unique<CollectCollectablesGoalWidget>(*area_, collectables->Type,
                                                                         collectables->Amount, iconSize_));
    } else if (auto* leaves = dynamic_cast<CollectLeavesGoal*>(goal.get())) {
      widgets_.push_back(std::make_unique<CollectLeavesGoalWidget>(*area_, leaves->Amount, iconSize_));
    }
  }
  // Side by side, centred in the area; a row wider than the area is scaled down to fit.
  const float itemWidth = iconSize_ * kGoalItemWidth;
  const float rowWidth = itemWidth * float(widgets_.size());
  // Four goals with icons of 100 make a row of 480; in an area 300 wide the scale is 0.625, each
  // item takes 75 and the row starts at x = 0.
  const float scale = rowWidth > area_->Size().x && rowWidth > 0.0f ? area_->Size().x / rowWidth : 1.0f;
  float x = (area_->Size().x - rowWidth * scale) * 0.5f;
  for (const std::unique_ptr<LevelGoalWidget>& widget : widgets_) {
    engine::ui::UiGroup* item = widget->Item();
    // With the pivot in the corner, scaling leaves the item's top left where SetPosition puts it,
    // which the steps in x rely on.
    item->SetPivot({0.0f, 0.0f});
    item->SetScale({scale, scale});
    item->SetPosition({x, (area_->Size().y - item->Size().y * scale) * 0.5f});
    x += itemWidth * scale;
  }
}

// Each widget unregisters and removes its own item from the area as it is deleted, so clearing the
// vector is enough.
void LevelGoalsWidget::Reset() { widgets_.clear(); }

}  // namespace Popvale
