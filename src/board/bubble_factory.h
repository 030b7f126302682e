#pragma once
// Turns tile records into live bubbles taken from the pools, and keeps the colour sets that decide which colours
// the launcher may deal:
//   RandomizedColorBubblePrefabs  the level's shuffled colour list, in order; resolves random tiles (RandomN is
//                                 entry N-1 modulo the list length).
//   ShootingColorBubblePrefabs    the colours on the board now, in first-seen order (top row first, left to
//                                 right), with ShootingColorTypes the same colours as types.
//   LevelColorBubblePrefabs       the colours the board started with.
//
// Calling order at level start: PreLevelInitialize, CreateBubble for every cell, PostLevelInitialize. A restart
// calls Reset first. PostLevelReset runs again whenever the board lost bubbles.
//
// The shuffled list is kept in the preference store ("num_available_colors", "available_colors_{0}"). A
// PreLevelInitialize reuses the stored order only when this factory stored it for the same level number in the
// same attempt (no Reset between); any other level, a restart, or a list stored by an earlier scene reshuffles.
// A stored list the game cannot use is treated as absent: deleted and replaced by a fresh shuffle. A damaged one
// (a count of 0 or less, a count or entry that is not an integer or not a colour) is reported in one line; one
// holding a colour outside the level's list is another level's and is replaced quietly.
//
// Errors of the level data (a random tile while the shuffled list is empty, no colour at all to draw from, a type
// with no pool, a template without the expected bubble component) give one clear log line and no bubble; nothing
// divides by zero or reads out of range.

#include <cstdint>
#include <string>
#include <vector>

#include "board/bubble_types.h"
#include "board/tile_info.h"
#include "platform/scene/component.h"

namespace engine {
class GameObject;
class PrefsStore;
}  // namespace engine

namespace Popvale {

class Bubble;
class BubblePool;
class ColorBubble;
class GameRules;
class Level;
class ObjectPool;
struct LevelInfo;

class BubbleFactory : public engine::ComponentOf<BubbleFactory> {
 public:
  static constexpr const char* kNumAvailableColorsKey = "num_available_colors";
  // With {0} = the index from 0.
  static constexpr const char* kAvailableColorKeyPrefix = "available_colors_";
  // A stored list longer than this is taken as damaged (a level lists each of the ten colours at most a few times).
  static constexpr int32_t kMaxStoredColors = 100;

  GameRules* GameLogic = nullptr;  // stamped into every bubble handed out
  Popvale::BubblePool* BubblePool = nullptr;
  std::vector<ObjectPool*> LevelColorBubblePrefabs;
  std::vector<ObjectPool*> RandomizedColorBubblePrefabs;
  std::vector<ObjectPool*> ShootingColorBubblePrefabs;
  std::vector<ColorBubbleType> ShootingColorTypes;
  bool poolsInitialized = false;

  // Fixes the shuffled colour list (shuffling levelInfo.AvailableColors in place when none is stored) and, the
  // first time only, pre-fills the colour pools. The list is appended to, not replaced (Reset clears it).
  // Returns false, after logging, when the list is empty or a colour has no pool.
  bool PreLevelInitialize(LevelInfo& levelInfo);
  // One live bubble for one tile record; nullptr for no record, a record of no known kind, or an error (logged).
  engine::GameObject* CreateBubble(const TileInfo* tile);
  engine::GameObject* CreateBubble(const TileInfoPtr& tile) { return CreateBubble(tile.get()); }
  // Gives a colour bubble a cover: sets its CoverType and attaches an object of the cover's pool. With no pool for
  // the type the bubble stays bare (CoverType None) and one line is logged.
  void AddCover(ColorBubble& bubble, CoverType type);
  // PostLevelReset, then the starting colours := the shooting colours.
  void PostLevelInitialize(const Level& level);
  // Recomputes the shooting colours from the colour bubbles on the board (covered ones count too).
  void PostLevelReset(const Level& level);
  // A colour bubble of a colour drawn uniformly from the shooting colours, or from the starting colours when the
  // board has none or the end-of-level sequence is playing. No cover, no scale change. nullptr (logged) when
  // both lists are empty.
  engine::GameObject* CreateRandomColorBubble(bool isPlayingEndGameSequence);
  engine::GameObject* CreateColorBubble(ColorBubbleType type);
  // Empties RandomizedColorBubblePrefabs and ShootingColorBubblePrefabs (before a restarted level is rebuilt);
  // a new attempt begins, so the next PreLevelInitialize reshuffles.
  void Reset();

  // The stored shuffled list, or nothing when none is stored (or it is damaged: logged).
  static std::vector<ColorBubbleType> ReadStoredColors(const engine::PrefsStore& prefs);
  // Deletes every key of the stored list.
  static void DeleteStoredColors(engine::PrefsStore& prefs);
  static std::string AvailableColorKey(int index);

  void RemapReferences(const engine::CloneMap& map) override;

 private:
  // A bubble object from the pool with GameLogic set; nullptr (logged) without a pool or a Bubble component.
  engine::GameObject* Take(ObjectPool* pool, const char* what);
  void StoreShuffled(LevelInfo& levelInfo);
  // Reads the stored list; false (logged) when it is damaged.
  static bool ReadStored(const engine::PrefsStore& prefs, std::vector<ColorBubbleType>& colors);
  // Reads the stored list; false when the game cannot use it for this level.
  static bool UsableStored(const engine::PrefsStore& prefs, const LevelInfo& levelInfo,
                           std::vector<ColorBubbleType>& colors);

  struct StoredFor {
    bool made = false;
    int32_t level = 0;
    int attempt = 0;
  };
  StoredFor storedFor_;
  int attempt_ = 0;
};

}  // namespace Popvale
