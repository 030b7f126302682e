#pragma once
// The goals in the HUD: one widget per goal of the level (its icon, the count still to collect and a tick), in
// the level's goal order, side by side.
//
// A widget counts down from the goal's amount by each collected event of its kind (a bubbles widget only for its
// colour, a collectables widget only for its kind); at 0 or below it shows 0 and the tick, and the first time it
// gets there it plays "ReachedGoal". Each registers with the EventManager when it is made and unregisters when
// it goes.
//
// Initialize(goals, pools) builds them; a random-colour goal takes the colour of pools[its Type] (the level's
// shuffled colours) and keeps it as its ConcreteType. Reset() deletes them all (a restart builds them again).

#include <memory>
#include <string>
#include <vector>

#include "board/bubble_types.h"
#include "board/level_info.h"
#include "game/event_manager.h"
#include "platform/core/math.h"
#include "rules/events/collected_events.h"

namespace engine::ui {
class UiGroup;
class UiImage;
class UiObject;
class UiText;
}  // namespace engine::ui

namespace Popvale {

class ObjectPool;

class LevelGoalWidget {
 public:
  static constexpr const char* kReachedSound = "ReachedGoal";
  virtual ~LevelGoalWidget();

  int Count() const { return count_; }
  bool TickShown() const;
  engine::ui::UiGroup* Item() const { return item_; }
  engine::ui::UiImage* Image() const { return image_; }

 protected:
  // The widget's group under `parent` (named `name`), its icon showing `sprite`, its count and its tick.
  LevelGoalWidget(engine::ui::UiObject& parent, std::string name, std::string sprite, float iconSize);
  void Initialize(int amount);
  void Collect(int amount);

 private:
  engine::ui::UiObject* parent_ = nullptr;
  engine::ui::UiGroup* item_ = nullptr;
  std::weak_ptr<const int> itemLife_;
  engine::ui::UiImage* image_ = nullptr;
  engine::ui::UiImage* tick_ = nullptr;
  engine::ui::UiText* text_ = nullptr;
  int count_ = 0;
};

class CollectBubblesGoalWidget final : public LevelGoalWidget, public IEventListener<BubblesCollectedEvent> {
 public:
  CollectBubblesGoalWidget(engine::ui::UiObject& parent, ColorBubbleType type, int amount, float iconSize);
  ~CollectBubblesGoalWidget() override;
  void HandleEvent(const BubblesCollectedEvent& evt) override;
  ColorBubbleType colorBubbleType() const { return type_; }

 private:
  ColorBubbleType type_;
};

class CollectCollectablesGoalWidget final : public LevelGoalWidget,
                                            public IEventListener<CollectablesCollectedEvent> {
 public:
  CollectCollectablesGoalWidget(engine::ui::UiObject& parent, CollectableBubbleType type, int amount,
                                float iconSize);
  ~CollectCollectablesGoalWidget() override;
  void HandleEvent(const CollectablesCollectedEvent& evt) override;

 private:
  CollectableBubbleType type_;
};

class CollectLeavesGoalWidget final : public LevelGoalWidget, public IEventListener<LeavesCollectedEvent> {
 public:
  CollectLeavesGoalWidget(engine::ui::UiObject& parent, int amount, float iconSize);
  ~CollectLeavesGoalWidget() override;
  void HandleEvent(const LeavesCollectedEvent& evt) override;
};

class LevelGoalsWidget {
 public:
  // The widgets go into `area` (a group the HUD places), centred in it side by side.
  void Build(engine::ui::UiObject& area, float iconSize);
  void Initialize(const std::vector<LevelGoalPtr>& goals, const std::vector<ObjectPool*>& randomizedBubblePrefabs);
  void Reset();

  const std::vector<std::unique_ptr<LevelGoalWidget>>& goalWidgets() const { return widgets_; }

 private:
  engine::ui::UiObject* area_ = nullptr;
  float iconSize_ = 0.0f;
  std::vector<std::unique_ptr<LevelGoalWidget>> widgets_;
};

// The icon of a colour bubble, a collectable and the leaf.
std::string GoalBubbleSprite(ColorBubbleType type);
std::string GoalCollectableSprite(CollectableBubbleType type);
inline constexpr const char* kGoalLeafSprite = "Leaf";

}  // namespace Popvale
