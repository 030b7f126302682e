/*
 * Chooses the colours for a level's random tiles and turns tile definitions into bubbles taken
 * from pools. PreLevelInitialize settles the shuffled colour list, kept in the preferences, and
 * translates it into pools; CreateBubble then looks random tiles up in that list. Once the board
 * is filled, PostLevelInitialize collects the colours on it, and CreateRandomColorBubble deals
 * from those. Reset begins a new attempt and empties the lists, so it belongs between one attempt
 * and the next PreLevelInitialize, which only appends. Failures show as null or false.
 */
#include "board/bubble_factory.h"

#include <algorithm>
#include <utility>

#include "board/bubbles/collectable_bubble.h"
#include "board/bubbles/color_bubble.h"
#include "board/level.h"
#include "board/level_info.h"
#include "board/pools/bubble_pool.h"
#include "board/pools/object_pool.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/engine/engine.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/game_object.h"

namespace Popvale {

namespace {

constexpr const char* kLog = "BubbleFactory: ";

// Falls back to the number for a value without a name, so a log line about a damaged entry still
// shows what was found.
std::string ColorName(ColorBubbleType type) {
  const std::string_view name = ToString(type);
  return name.empty() ? std::to_string(int(type)) : std::string(name);
}

// Replaces the entries in place. Length and order must survive, because random tiles pick from the
// list by position.
void RemapList(std::vector<ObjectPool*>& pools, const engine::CloneMap& map) {
  for (ObjectPool*& pool : pools) pool = map.Map(pool);
}

}  // namespace

std::string BubbleFactory::AvailableColorKey(int index) { return kAvailableColorKeyPrefix + std::to_string(index); }

// All or nothing: on any bad entry the colours read so far are dropped. A missing count reads as 0
// and succeeds with an empty list, so callers that care test for the key or for emptiness
// themselves. The count's range is checked before reserve, where a negative number would turn into
// a huge size.
bool BubbleFactory::ReadStored(const engine::PrefsStore& prefs, std::vector<ColorBubbleType>& colors) {
  colors.clear();
  const int32_t count = prefs.GetInt(kNumAvailableColorsKey, 0);
  if (count < 0 || count > kMaxStoredColors) {
    engine::Log::Error(std::string(kLog) + "stored \"" + kNumAvailableColorsKey + "\" is " + std::to_string(count) +
                       ", outside 0.." + std::to_string(kMaxStoredColors));
    return false;
  }
  colors.reserve(size_t(count));
  for (int32_t i = 0; i < count; ++i) {
    const std::string key = AvailableColorKey(i);
    const auto color = ColorBubbleType(prefs.GetInt(key, -1));
    // HasKey is tested beside the value so that the message can tell a missing entry from one that
    // holds a wrong number.
    if (!prefs.HasKey(key) || !IsKnown(color)) {
      engine::Log::Error(std::string(kLog) + "stored colour list is damaged: \"" + key + "\" " +
                         (prefs.HasKey(key) ? "is " + std::to_string(int(color)) + ", not a colour" : "is missing"));
      colors.clear();
      return false;
    }
    colors.push_back(color);
  }
  return true;
}

// Nothing stored and a damaged list both come back empty; the log is where they differ. The
// colours are not compared with any level.
std::vector<ColorBubbleType> BubbleFactory::ReadStoredColors(const engine::PrefsStore& prefs) {
  std::vector<ColorBubbleType> colors;
  if (!prefs.HasKey(kNumAvailableColorsKey) || !ReadStored(prefs, colors)) colors.clear();
  return colors;
}

// Works on damaged data too. With a count of 2 but entries 0 to 4 present, the first loop deletes
// 0 and 1 and the second goes on with 2, 3 and 4 until an index is missing. A negative count is
// clamped to 0, which leaves the whole job to the second loop.
void BubbleFactory::DeleteStoredColors(engine::PrefsStore& prefs) {
  const int32_t count = std::clamp<int32_t>(prefs.GetInt(kNumAvailableColorsKey, 0), 0, kMaxStoredColors);
  for (int32_t i = 0; i < count; ++i) prefs.DeleteKey(AvailableColorKey(i));
  // Entries beyond a damaged count.
  for (int32_t i = count; prefs.HasKey(AvailableColorKey(i)) && i < kMaxStoredColors; ++i)
    prefs.DeleteKey(AvailableColorKey(i));
  prefs.DeleteKey(kNumAvailableColorsKey);
}

// Shuffles the level definition's own list, so the caller's LevelInfo comes back in the new order.
// It does not remove older entries: PreLevelInitialize deletes them first, or a longer earlier
// list would leave its tail behind.
void BubbleFactory::StoreShuffled(LevelInfo& levelInfo) {
  std::vector<ColorBubbleType>& colors = levelInfo.AvailableColors;
  engine::Random& random = GetEngine().GetRandom();
  // Fisher-Yates: every order equally likely.
  for (int n = int(colors.size()); n >= 2; --n) {
    // k runs from 0 to n - 1, so a colour may stay where it is. Four colours take three draws, for
    // n = 4, 3 and 2.
    const int k = random.Range(0, n);
    std::swap(colors[size_t(k)], colors[size_t(n - 1)]);
  }
  engine::PrefsStore& prefs = GetEngine().Prefs();
  prefs.SetInt(kNumAvailableColorsKey, int32_t(colors.size()));
  for (size_t i = 0; i < colors.size(); ++i) prefs.SetInt(AvailableColorKey(int(i)), int32_t(colors[i]));
}

bool BubbleFactory::UsableStored(const engine::PrefsStore& prefs, const LevelInfo& levelInfo,
                                 std::vector<ColorBubbleType>& colors) {
  colors.clear();
  if (!prefs.HasKey(kNumAvailableColorsKey)) return false;
  // A count stored as text or as a fraction reads as whichever default is asked for.
  if (prefs.GetInt(kNumAvailableColorsKey, -1) != prefs.GetInt(kNumAvailableColorsKey, 0)) {
    engine::Log::Error(std::string(kLog) + "stored \"" + kNumAvailableColorsKey + "\" is not a whole number");
    return false;
  }
  // Needs its own test because ReadStored accepts 0 as a valid empty list, which would leave
  // random tiles without a colour.
  if (prefs.GetInt(kNumAvailableColorsKey, 0) == 0) {
    engine::Log::Error(std::string(kLog) + "stored \"" + kNumAvailableColorsKey + "\" is 0");
    return false;
  }
  if (!ReadStored(prefs, colors)) return false;
  // Compares membership and not order, since the stored list is a shuffle of the level's list.
  const std::vector<ColorBubbleType>& listed = levelInfo.AvailableColors;
  for (ColorBubbleType color : colors) {
    // Not damage: the list of the level played before this one (a save keeps it until that level's goals popup).
    if (std::find(listed.begin(), listed.end(), color) == listed.end()) {
      engine::Log::Debug(std::string(kLog) + "the stored colour list holds " + ColorName(color) +
                         ", which this level does not list: it is another level's, and replaced");
      colors.clear();
      return false;
    }
  }
  return true;
}

bool BubbleFactory::PreLevelInitialize(LevelInfo& levelInfo) {
  engine::PrefsStore& prefs = GetEngine().Prefs();
  std::vector<ColorBubbleType> stored;
  // The stored list is reused only by the attempt of the level it was made for, and only when it can be used.
  const bool usable = UsableStored(prefs, levelInfo, stored);
  // Even a usable list is replaced unless it was made for this level number and this attempt.
  // Reset raises attempt_, so a replay of the same level gets a new shuffle, while a second call
  // within one attempt keeps the order.
  const bool ours = storedFor_.made && storedFor_.level == levelInfo.Number && storedFor_.attempt == attempt_;
  if (!usable || !ours) {
    if (prefs.HasKey(kNumAvailableColorsKey)) DeleteStoredColors(prefs);
    StoreShuffled(levelInfo);
    storedFor_ = {true, levelInfo.Number, attempt_};
    // Reads the list back instead of copying the level's, so it passes the same checks as any
    // stored list. A level that lists more than kMaxStoredColors colours, or an unknown one, ends
    // up with an empty list here and is reported below.
    if (!ReadStored(prefs, stored)) stored.clear();
  }

  // An unsound list does not stop the setup: tiles with a fixed type can still be built, so the
  // work goes on and the result is reported at the end. A missing registry does end it at once.
  bool sound = true;
  if (stored.empty()) {
    engine::Log::Error(std::string(kLog) + "the level has no available colours, random tiles cannot be resolved");
    sound = false;
  }
  if (!BubblePool) {
    engine::Log::Error(std::string(kLog) + "no BubblePool wired");
    return false;
  }
  for (ColorBubbleType color : stored) {
    ObjectPool* pool = BubblePool->GetColorBubblePool(color);
    if (!pool) sound = false;
    // Kept even when missing, so list positions still match the stored order; resolving to it is an error.
    RandomizedColorBubblePrefabs.push_back(pool);
  }

  // Happens once per factory, as Reset leaves the flag set. Pools that are not in the lists at
  // that moment create their objects on demand in GetObject.
  if (!poolsInitialized) {
    poolsInitialized = true;
    for (const auto* list : {&RandomizedColorBubblePrefabs, &ShootingColorBubblePrefabs, &LevelColorBubblePrefabs}) {
      for (ObjectPool* pool : *list) {
        if (pool) pool->Initialize();
      }
    }
  }
  return sound;
}

// The common way out of a pool for each kind of bubble. An object without a Bubble component goes
// back to its pool before null is returned, so it is not lost. The argument "what" only words the
// message; the test is for Bubble even when it says "ColorBubble".
engine::GameObject* BubbleFactory::Take(ObjectPool* pool, const char* what) {
  if (!pool) return nullptr;  // the registry getter has logged which type has no pool
  engine::GameObject* obj = pool->GetObject();
  if (!obj) return nullptr;
  Bubble* bubble = obj->GetComponent<Bubble>();
  if (!bubble) {
    engine::Log::Error(std::string(kLog) + "pool \"" + pool->GetGameObject()->Name() + "\" gave \"" + obj->Name() +
                       "\", which has no " + what + " component");
    pool->ReturnObject(obj);
    return nullptr;
  }
  // Set on each take, so a reused bubble points to the current game logic and not to that of its
  // last use.
  bubble->GameLogic = GameLogic;
  return obj;
}

// The type is written first and put back to None when no cover object can be had, so a bubble
// never claims a cover that is not attached.
void BubbleFactory::AddCover(ColorBubble& bubble, CoverType type) {
  bubble.CoverType = type;
  ObjectPool* pool = BubblePool ? BubblePool->GetCoverPool(type) : nullptr;
  engine::GameObject* cover = pool ? pool->GetObject() : nullptr;
  if (!cover) {
    bubble.CoverType = CoverType::None;
    return;
  }
  bubble.AttachCover(cover);
}

// Colour and random tiles only choose a pool and a cover here and share the code at the end; the
// other kinds return from their own branch. A null tile or an unknown tile class gives null
// without a log line, as an empty cell is no error.
engine::GameObject* BubbleFactory::CreateBubble(const TileInfo* tile) {
  if (!tile) return nullptr;
  if (!BubblePool) {
    engine::Log::Error(std::string(kLog) + "no BubblePool wired");
    return nullptr;
  }

  ObjectPool* colorPool = nullptr;
  CoverType cover = CoverType::None;
  if (const auto* colorTile = dynamic_cast<const BubbleTileInfo*>(tile)) {
    colorPool = BubblePool->GetColorBubblePool(colorTile->Type);
    if (!colorPool) return nullptr;
    cover = colorTile->CoverType;
  } else if (const auto* randomTile = dynamic_cast<const RandomBubbleTileInfo*>(tile)) {
    const int index = int(randomTile->Type);
    const int count = int(RandomizedColorBubblePrefabs.size());
    const std::string name =
        ToString(randomTile->Type).empty() ? std::to_string(index) : std::string(ToString(randomTile->Type));
    // Has to come before the modulo below, which would divide by zero.
    if (count == 0) {
      engine::Log::Error(std::string(kLog) + "random tile " + name +
                         " has no colour: the shuffled colour list is empty");
      return nullptr;
    }
    // In C++ a negative index keeps its sign under %, so -1 % 4 is -1, and as a size_t that lies
    // far outside the list.
    if (index < 0) {
      engine::Log::Error(std::string(kLog) + "random tile type " + std::to_string(index) + " is negative");
      return nullptr;
    }
    // Random types wrap around when there are more of them than colours: type 5 with 4 colours
    // takes entry 1. Tiles of one random type share a colour throughout the attempt, because the
    // list does not change while the board is built.
    colorPool = RandomizedColorBubblePrefabs[size_t(index % count)];
    if (!colorPool) {
      engine::Log::Error(std::string(kLog) + "random tile " + name + " resolves to entry " +
                         std::to_string(index % count) + " of the shuffled colours, which has no pool");
      return nullptr;
    }
    cover = randomTile->CoverType;
  } else if (const auto* blocker = dynamic_cast<const BlockerTileInfo*>(tile)) {
    return Take(BubblePool->GetBlockerBubblePool(blocker->BubbleType), "Bubble");
  } else if (const auto* booster = dynamic_cast<const BoosterTileInfo*>(tile)) {
    return Take(BubblePool->GetBoosterBubblePool(booster->BubbleType), "Bubble");
  } else if (const auto* collectable = dynamic_cast<const CollectableTileInfo*>(tile)) {
    engine::GameObject* obj = Take(BubblePool->GetCollectableBubblePool(collectable->Type), "Bubble");
    // A collectable taken from the pool may have been collected in its last use, so the flag is
    // cleared.
    if (auto* bubble = obj ? obj->GetComponent<CollectableBubble>() : nullptr) bubble->isCollected = false;
    return obj;
  } else {
    return nullptr;
  }

  engine::GameObject* obj = Take(colorPool, "ColorBubble");
  if (!obj) return nullptr;
  auto* bubble = obj->GetComponent<ColorBubble>();
  // Take has only proved that there is a Bubble; the cover code below needs a ColorBubble.
  if (!bubble) {
    engine::Log::Error(std::string(kLog) + "colour pool \"" + colorPool->GetGameObject()->Name() + "\" gave \"" +
                       obj->Name() + "\", which has no ColorBubble component");
    colorPool->ReturnObject(obj);
    return nullptr;
  }
  obj->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
  obj->GetTransform().SetAsLastSibling();
  // Written for None as well, so a reused bubble does not keep the cover type of its last use.
  bubble->CoverType = cover;
  if (cover != CoverType::None) AddCover(*bubble, cover);
  return obj;
}

// Rebuilds the launcher's colours from what is on the board now. Each colour is listed once, in
// the order the rows first show it, so the deal ignores how many bubbles it has: with 30 of one
// colour and 1 of another, each comes up half the time.
void BubbleFactory::PostLevelReset(const Level& level) {
  ShootingColorBubblePrefabs.clear();
  ShootingColorTypes.clear();
  for (const auto& row : level.Tiles) {
    for (const auto& cell : row) {
      const auto* bubble = BubbleAs<ColorBubble>(cell.Get());
      if (!bubble) continue;
      if (std::find(ShootingColorTypes.begin(), ShootingColorTypes.end(), bubble->Type) == ShootingColorTypes.end()) {
        ShootingColorTypes.push_back(bubble->Type);
      }
    }
  }
  if (!BubblePool) {
    // An empty board needs no pools, so a missing registry is an error only when there were
    // colours to look up.
    if (!ShootingColorTypes.empty()) engine::Log::Error(std::string(kLog) + "no BubblePool wired");
    ShootingColorTypes.clear();
    return;
  }
  // Both lists stay the same length: a colour with no pool (logged by the getter) is left out of both.
  std::vector<ColorBubbleType> types;
  for (ColorBubbleType type : ShootingColorTypes) {
    if (ObjectPool* pool = BubblePool->GetColorBubblePool(type)) {
      types.push_back(type);
      ShootingColorBubblePrefabs.push_back(pool);
    }
  }
  ShootingColorTypes = std::move(types);
}

// Keeps a copy of the starting colours. Later calls of PostLevelReset shrink the shooting list as
// colours leave the board, while this copy stays as it was.
void BubbleFactory::PostLevelInitialize(const Level& level) {
  PostLevelReset(level);
  LevelColorBubblePrefabs = ShootingColorBubblePrefabs;
}

// Deals from the colours still on the board, or from the starting ones when the board has none
// left or the end sequence is playing. If a level began with three colours and one remains, normal
// play deals that one and the end sequence deals from three.
engine::GameObject* BubbleFactory::CreateRandomColorBubble(bool isPlayingEndGameSequence) {
  const std::vector<ObjectPool*>& list = ShootingColorBubblePrefabs.empty() || isPlayingEndGameSequence
                                             ? LevelColorBubblePrefabs
                                             : ShootingColorBubblePrefabs;
  if (list.empty()) {
    engine::Log::Error(std::string(kLog) +
                       "no colour to deal: the board has no colour bubbles and the level started with none");
    return nullptr;
  }
  const int k = GetEngine().GetRandom().Range(0, int(list.size()));
  ObjectPool* pool = list[size_t(k)];
  if (!pool) {
    engine::Log::Error(std::string(kLog) + "colour list entry " + std::to_string(k) + " has no pool");
    return nullptr;
  }
  return Take(pool, "ColorBubble");
}

// Makes a bubble of a given colour, whatever is on the board. Unlike CreateBubble it leaves scale,
// sibling order and cover type as the pool gave them.
engine::GameObject* BubbleFactory::CreateColorBubble(ColorBubbleType type) {
  if (!BubblePool) {
    engine::Log::Error(std::string(kLog) + "no BubblePool wired, no " + ColorName(type) + " bubble");
    return nullptr;
  }
  return Take(BubblePool->GetColorBubblePool(type), "ColorBubble");
}

// The raised attempt number makes the next PreLevelInitialize shuffle again.
// LevelColorBubblePrefabs is kept, so until PostLevelInitialize replaces it a random deal falls
// back to the earlier starting colours.
void BubbleFactory::Reset() {
  ++attempt_;
  RandomizedColorBubblePrefabs.clear();
  ShootingColorBubblePrefabs.clear();
}

// The registry and the three lists have to move together: a list left out would go on taking
// bubbles from the pools of the object this one was cloned from.
void BubbleFactory::RemapReferences(const engine::CloneMap& map) {
  BubblePool = map.Map(BubblePool);
  RemapList(LevelColorBubblePrefabs, map);
  RemapList(RandomizedColorBubblePrefabs, map);
  RemapList(ShootingColorBubblePrefabs, map);
}

}  // namespace Popvale
