#pragma once
// A level definition as the level text gives it, and the goals a level can set.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/bubble_types.h"
#include "board/tile_info.h"

namespace Popvale {

// The level's counters, kept by the rules while a level is played.
struct GameState {
  int32_t Score = 0;
  std::array<int32_t, kColorBubbleTypeCount> ExplodedBubbles = {};
  std::array<int32_t, kCollectableBubbleTypeCount> CollectedCollectables = {};
  int32_t CollectedLeaves = 0;

  // The analytics text of the counters: "Score:[150]CollectedLeaves:[0]ExplodedBubbles:[Black-0Blue-3…Yellow-0]"
  // and a line break, then "CollectedCollectables:[Fish-0Monkey-0Panda-0]" and a line break; the kinds in
  // numeric order.
  std::string ToString() const;
};

class LevelGoal {
 public:
  virtual ~LevelGoal() = default;
  virtual bool IsComplete(const GameState& state) const = 0;
  virtual std::string ToString() const = 0;
};

class CollectBubblesGoal final : public LevelGoal {
 public:
  ColorBubbleType Type = ColorBubbleType::Black;
  int32_t Amount = 0;
  bool IsComplete(const GameState& state) const override;
  std::string ToString() const override;
};

class CollectRandomBubblesGoal final : public LevelGoal {
 public:
  RandomBubbleType Type = RandomBubbleType::Random1;
  ColorBubbleType ConcreteType = ColorBubbleType::Black;
  int32_t Amount = 0;
  bool IsComplete(const GameState& state) const override;
  std::string ToString() const override;
};

class CollectCollectablesGoal final : public LevelGoal {
 public:
  CollectableBubbleType Type = CollectableBubbleType::Fish;
  int32_t Amount = 0;
  bool IsComplete(const GameState& state) const override;
  std::string ToString() const override;
};

class CollectLeavesGoal final : public LevelGoal {
 public:
  int32_t Amount = 0;
  bool IsComplete(const GameState& state) const override;
  std::string ToString() const override;
};

using LevelGoalPtr = std::shared_ptr<LevelGoal>;

struct LevelInfo {
  int32_t Number = 10;
  int32_t Rows = 9;
  int32_t Columns = 10;
  int32_t NumBubbles = 0;
  int32_t Star1Score = 0;
  int32_t Star2Score = 0;
  int32_t Star3Score = 0;
  int32_t Diff = 0;
  int32_t Y = 0;
  std::string BackgroundSprite;  // stays empty for text levels
  std::vector<LevelRow> Tiles;
  std::vector<ColorBubbleType> AvailableColors;
  std::vector<LevelGoalPtr> Goals;
  bool IsSuperAimAvailable = false;
  bool IsRainbowBombAvailable = false;
  bool IsHorizontalBombAvailable = false;
  bool IsCircleBombAvailable = false;
  bool IsMissileBombAvailable = false;

  virtual ~LevelInfo() = default;
  // All ten colours in numeric order and every booster offered.
  void Initialize();
};

// The five texts of a level text's "ExtObjectInfo".
struct JsonExtObject {
  std::string BackgroundSprite;
  std::string Tiles;
  std::string AvailableColors;
  std::string Goals;
  std::string Candidate;
};

struct LevelJsonInfo : LevelInfo {
  JsonExtObject ExtObjectInfo;
  std::vector<TileInfoPtr> CandidateList;
  int32_t Count = 0;

  // Builds Tiles, CandidateList, AvailableColors, Goals and the booster flags from ExtObjectInfo (and checks the
  // numbers read from the level text). Returns "" when the level is sound, otherwise the one problem that makes
  // it unusable (without the level's name; the loader puts that in front). Defined in level_parser.cpp, which
  // lists every rule.
  std::string ParseToLevelInfo();
  // One cell code to its tile record; null for an empty cell, for a code of no known kind (logged as
  // "createTileInfoFailed:" + code) and for a text that is not a decimal integer (see DecodeCellCode).
  static TileInfoPtr createTileInfo(std::string_view id);
  // The goal a goal text names, or null when it names none or is malformed (see DecodeGoal).
  static LevelGoalPtr createGoals(std::string_view id);
  // The reverse of parsing: rebuilds the five ext texts of `levelJsonInfo` from its fields.
  static void UpdateJsonExtObject(LevelJsonInfo& levelJsonInfo);
};

}  // namespace Popvale
