#include "level/game_screen.h"

#include <algorithm>

#include "board/board_view.h"
#include "board/bubble_factory.h"
#include "board/bubbles/bubble.h"
#include "board/bubbles/color_bubble.h"
#include "board/bubbles/leaf.h"
#include "board/file_utils.h"
#include "board/level.h"
#include "board/level_parser.h"
#include "board/pools/bubble_pool.h"
#include "board/pools/fx_pool.h"
#include "board/pools/object_pool.h"
#include "board/screen_layout_info.h"
#include "level/game_loop_manager.h"
#include "level/hud/game_ui.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/tween/tween_manager.h"
#include "rules/character_port.h"
#include "rules/game_logic.h"
#include "rules/game_scroll.h"
#include "shooting/in_game_boosters.h"
#include "shooting/player_bubbles.h"
#include "shooting/predict_future.h"
#include "shooting/shooter.h"

namespace Popvale {

namespace {

constexpr int kTweenCapacity = 1000;
constexpr int kSequenceCapacity = 500;
// The camera shows the board's width plus this share.
constexpr float kCameraWidthMargin = 1.02f;
constexpr float kRowsInViewMargin = 1.01f;
constexpr float kShakeOutSeconds = 0.15f;
constexpr float kShakeBackSeconds = 0.2f;

// Puts back every object of every pool under `root`.
void ResetPoolsUnder(engine::Component* root) {
  // A context may lack one of the pools; then there is nothing to put back.
  if (!root) return;
  for (ObjectPool* pool : root->GetGameObject()->GetComponentsInChildren<ObjectPool>(true)) pool->Reset();
}

}  // namespace

// Constructor and destructor are defined here, where board/level.h is included, because destroying
// the unique_ptr to Level needs the complete type and the header only declares it.
GameScreen::GameScreen() = default;

GameScreen::~GameScreen() = default;

bool GameScreen::MeasureBubble() {
  BubblePool* bubblePool = shared_->context.pools.bubblePool;
  ObjectPool* pool = bubblePool ? bubblePool->GetColorBubblePool(ColorBubbleType::Black) : nullptr;
  const engine::GameObject* prefab = pool ? pool->Prefab : nullptr;
  const engine::SpriteRenderer* renderer =
      prefab ? prefab->GetComponentInChildren<engine::SpriteRenderer>(true) : nullptr;
  const engine::CircleCollider2D* collider =
      prefab ? prefab->GetComponentInChildren<engine::CircleCollider2D>(true) : nullptr;
  if (!renderer || !collider) {
    engine::Log::Error("GameScreen: the Black colour bubble template (with a sprite and a collider) is missing");
    return false;
  }
  const engine::Rect bounds = renderer->Bounds();
  tileWidth = bounds.width;
  tileHeight = bounds.height;
  bubbleRadius = collider->Radius();
  // An empty sprite also gives false, because the cell positions and the camera size are computed
  // from these two lengths.
  return tileWidth > 0.0f && tileHeight > 0.0f;
}

// The text stays stored after a build, so every later InitializeLevel, a restart included, builds
// it again and ignores the stored level number.
void GameScreen::LoadLevelText(std::string text) { levelText_ = std::move(text); }

bool GameScreen::Fail(std::string problem, bool clearBoard) {
  // Not logged here: whoever asked for the level (a command, the desktop game, a test) reports loadError once.
  loadError = std::move(problem);
  if (clearBoard) {
    // ResetLevel goes first, while the board still exists: it empties the cells and resets the
    // rules and the scrolling, which were given pointers to that board. Only then are the board
    // and its definition released.
    ResetLevel();
    level.reset();
    levelInfo.reset();
  }
  return false;
}

bool GameScreen::InitializeLevel() {
  if (!ReadLevel() || !BeginLayout()) return false;
  // CreateRows returns nothing; a bubble it could not make is noted in layoutProblems_ and turns
  // into a failure in FinishLevel.
  CreateRows(0, level->Rows);
  return FinishLevel();
}

bool GameScreen::ReadLevel() {
  engine::Engine& engine = GetEngine();
  engine.Tweens().SetCapacity(kTweenCapacity, kSequenceCapacity);
  loadError.clear();
  // Drops a definition left by an earlier read that was never laid out, so BeginLayout cannot pick
  // it up if this read fails.
  readLevel_.reset();

  BubbleFactory* factory = shared_->context.factory;
  Popvale::GameLogic* rules = shared_->context.gameLogic;
  Popvale::PlayerBubbles* queue = shared_->context.playerBubbles;
  // The later stages use the factory, the rules and the launcher queue without testing them, so
  // their absence has to be caught here, before the old board is touched. Camera, scrolling,
  // shooter, prediction and character may be missing.
  if (!factory || !shared_->context.pools.bubblePool || !rules || !queue) {
    return Fail("the level's context lacks a part (factory, pools, rules and launcher are needed)", false);
  }
  // Sizes already known are kept, so the template is measured once and later builds reuse the
  // result.
  if ((tileWidth <= 0.0f || tileHeight <= 0.0f) && !MeasureBubble()) return Fail("the bubble size is unknown", false);

  // Loading has no side effects, so a level that cannot be read leaves the running one alone.
  LevelLoadResult loaded;
  if (levelText_) {
    loaded = ParseLevelText("level text", *levelText_);
  } else {
    // A stored number wins over LevelNum: with 12 stored and LevelNum 1, level 12 is loaded. Zero,
    // also the default for an absent key, falls back to level 1.
    const int32_t stored = engine.Prefs().GetInt(kLastSelectedLevelKey, 0);
    loaded = FileUtils::LoadLevel(engine.GetResources(), stored == 0 ? LevelNum : stored);
  }
  if (!loaded.ok()) return Fail(loaded.error, false);
  readLevel_ = std::move(loaded.level);
  return true;
}

bool GameScreen::BeginLayout() {
  if (!readLevel_) return Fail("no level was read", false);
  // The previous board lives until everything points at the new one.
  std::unique_ptr<Popvale::Level> previous = std::move(level);
  // The board has just been moved into previous, so ResetLevel finds level null and skips its cell
  // loop; the old cells are destroyed with previous when this function returns.
  ResetLevel();
  levelInfo = std::move(readLevel_);
  level = std::make_unique<Popvale::Level>(levelInfo->Rows, levelInfo->Columns);
  if (Popvale::PredictFuture* predict = shared_->context.predictFuture)
    predict->SetGameInfo(&level->Tiles, bubbleRadius);
  // Cells are computed from the stored scroll: a new layout starts unscrolled.
  GetEngine().Prefs().SetFloat(kScrolledHeightKey, 0.0f);

  // From here on the old board is gone: a failure clears what was half built.
  if (!shared_->context.factory->PreLevelInitialize(*levelInfo)) return Fail("the level's colours cannot be prepared", true);
  LayOutCells();
  return true;
}

bool GameScreen::FinishLevel() {
  DrawTopLeaves();
  BubbleFactory* factory = shared_->context.factory;
  factory->PostLevelInitialize(*level);
  if (!layoutProblems_.empty()) return Fail(layoutProblems_.front(), true);
  if (factory->ShootingColorTypes.empty()) return Fail("the board holds no colour for the launcher", true);

  if (Popvale::Shooter* shooter = shared_->context.shooter) shooter->bubbleRadius = bubbleRadius;
  // The rules learn the board before the launcher fills, so nothing the launcher asks of them sees the old one.
  shared_->context.gameLogic->SetGameInfo(level.get(), levelInfo.get(), tileWidth, tileHeight, totalWidth,
                                          totalHeight, &tilePositions, &leaves);
  if (Popvale::GameScroll* scroll = shared_->context.gameScroll)
    scroll->SetGameInfo(level.get(), tileHeight, &tilePositions, {}, &leaves);
  if (GameUi* hud = shared_->context.gameUi) hud->SetUpLevel(*levelInfo, factory->RandomizedColorBubblePrefabs);
  shared_->context.playerBubbles->Initialize(levelInfo.get());
  if (InGameBoostersWidget* boosters = shared_->context.boosters) boosters->Initialize(*levelInfo);
  if (CharacterPort* horse = shared_->context.horse) horse->PlayLoop("idle");
  return true;
}

void GameScreen::LayOutCells() {
  layoutProblems_.clear();
  if (!level || !levelInfo) return;
  const ScreenLayoutInfo layout = ScreenLayoutInfo::FromTiles(tileWidth, tileHeight, level->Rows, level->Columns);
  totalWidth = layout.TotalWidth;
  totalHeight = layout.TotalHeight;

  // The view's half height (see LayOutCells in the header).
  engine::Engine& engine = GetEngine();
  if (engine::Camera* camera = shared_->context.camera) {
    const float heightOverWidth = float(camera->PixelHeight()) / float(camera->PixelWidth());
    const float viewWidth =
        level->Columns >= kMinViewColumns ? totalWidth : tileWidth * float(kMinViewColumns) * kTileWidthPitch;
    const float forWidth = viewWidth * kCameraWidthMargin * heightOverWidth * 0.5f;
    // The cells hang from the screen's middle (the camera's y), so the top row's upper edge lies this far above it.
    const int rowsShown = std::min(level->Rows, kRowsInView);
    // A leaves level's leaves stand a tile above the top row and are kept in view with it.
    const bool hasLeaves = std::any_of(levelInfo->Goals.begin(), levelInfo->Goals.end(), [](const LevelGoalPtr& goal) {
      return dynamic_cast<const CollectLeavesGoal*>(goal.get()) != nullptr;
    });
    const float topEdge = (float(rowsShown) * kTileHeightPitch + 0.5f + (hasLeaves ? 1.0f : 0.0f)) * tileHeight;
    const float forRows = topEdge * kRowsInViewMargin / (1.0f - 2.0f * kHudBandShare);
    camera->SetOrthographicSize(std::max(forWidth, forRows));
  } else {
    engine::Log::Warning("GameScreen: there is no main camera to fit the board into");
  }

  // The same formula the rules use for cells computed later, read once, so every cell agrees with them.
  const BoardOffsets offsets = BoardView{&engine}.Resolve();
  tilePositions.assign(size_t(level->Rows), {});
  for (int row = 0; row < level->Rows; ++row) {
    const int width = level->WidthOfRow(row);
    std::vector<engine::Vec2>& positions = tilePositions[size_t(row)];
    positions.resize(size_t(width));
    for (int column = 0; column < width; ++column)
      positions[size_t(column)] = CalculatePosition(layout, offsets, row, column);
  }
  if (onLevelLaidOut) onLevelLaidOut();
}

// Rows outside the board are clamped away, so a caller working in batches may overshoot: on a
// 12-row board, CreateRows(10, 15) makes rows 10 and 11. Ask for each row once per layout, since a
// repeat puts new bubbles in the cells while the earlier ones stay out of their pool.
void GameScreen::CreateRows(int firstRow, int endRow) {
  if (!level || !levelInfo) return;
  for (int row = std::max(firstRow, 0); row < std::min(endRow, level->Rows); ++row) {
    const LevelRow* definition = row < int(levelInfo->Tiles.size()) ? &levelInfo->Tiles[size_t(row)] : nullptr;
    const int width = level->WidthOfRow(row);
    for (int column = 0; column < width; ++column) {
      // A definition with fewer or shorter rows than the grid leaves the remaining cells empty, as
      // a null tile does.
      if (!definition || column >= int(definition->Tiles.size())) continue;
      const TileInfoPtr& tile = definition->Tiles[size_t(column)];
      if (!tile) continue;
      engine::GameObject* object = shared_->context.factory->CreateBubble(tile);
      Bubble* bubble = object ? object->GetComponent<Bubble>() : nullptr;
      if (!bubble) {
        layoutProblems_.push_back("row " + std::to_string(row) + " column " + std::to_string(column) +
                                  " got no bubble from the factory");
        continue;
      }
      const engine::Vec2 position = tilePositions[size_t(row)][size_t(column)];
      object->GetTransform().SetPosition({position.x, position.y, 0.0f});
      // Cell and bubble must agree on the place: MoveNeighbours picks a row from Tiles but then
      // compares the Column stored in the bubble.
      level->Tiles[size_t(row)][size_t(column)] = bubble;
      bubble->Row = row;
      bubble->Column = column;
    }
  }
}

float GameScreen::GetTopRowHeight() const {
  if (!level) return 0.0f;
  for (int column = 0; column < level->WidthOfRow(0); ++column) {
    // Read from the bubble's transform and not from tilePositions, so a row that has moved reports
    // its current height.
    if (const Bubble* bubble = level->GetTile(0, column)) return bubble->GetTransform().Position().y;
  }
  return 0.0f;
}

void GameScreen::DrawTopLeaves() {
  leaves.clear();
  if (!level || !levelInfo || level->Rows == 0 || tilePositions.empty()) return;
  const bool hasLeavesGoal = std::any_of(
      levelInfo->Goals.begin(), levelInfo->Goals.end(),
      [](const LevelGoalPtr& goal) { return dynamic_cast<const CollectLeavesGoal*>(goal.get()) != nullptr; });
  if (!hasLeavesGoal) return;
  BubblePool* bubblePool = shared_->context.pools.bubblePool;
  ObjectPool* leafPool = bubblePool ? bubblePool->LeafPool : nullptr;
  if (!leafPool) {
    engine::Log::Warning("GameScreen: no leaf pool, the level's leaves are not shown");
    return;
  }
  const float height = GetTopRowHeight() + tileHeight;
  const std::vector<engine::Vec2>& topRow = tilePositions[0];
  for (int column = 0; column < level->Columns; ++column) {
    engine::GameObject* object = nullptr;
    if (level->GetTile(0, column) && size_t(column) < topRow.size()) object = leafPool->GetObject();
    if (object) {
      if (Leaf* leaf = object->GetComponent<Leaf>()) leaf->FxPool = shared_->context.pools.fxPool;
      object->GetTransform().SetPosition({topRow[size_t(column)].x, height, 0.0f});
    }
    // A column without a leaf still gets an empty entry, which keeps index and column equal:
    // bubbles in columns 0 and 2 of three give leaf, null, leaf.
    leaves.emplace_back(object);
  }
}

void GameScreen::ResetLevel() {
  if (Popvale::PredictFuture* predict = shared_->context.predictFuture) {
    predict->HideAimLine();
    predict->hidePreviewBubble();
    predict->clearMatchesBubbles();
  }
  // A new attempt may use super aim again.
  if (Popvale::Shooter* shooter = shared_->context.shooter) shooter->ResetSuperAim();
  // The old board's wait and slide and the launcher's refills, swaps and end sequence end here, before their
  // bubbles go back to their pools and while the level they read is still there.
  if (Popvale::GameScroll* scroll = shared_->context.gameScroll) scroll->Reset();
  if (Popvale::PlayerBubbles* queue = shared_->context.playerBubbles) queue->EndAttempt();
  // Covers leave with their bubbles (a colour bubble releases its cover when it goes back to its pool).
  ResetPoolsUnder(shared_->context.pools.bubblePool);
  ResetPoolsUnder(shared_->context.pools.fxPool);
  if (level) {
    for (std::vector<engine::Ref<Bubble>>& row : level->Tiles) {
      for (engine::Ref<Bubble>& cell : row) cell.Reset();
    }
  }
  if (Popvale::GameLogic* rules = shared_->context.gameLogic) rules->Reset();
  if (GameUi* hud = shared_->context.gameUi) hud->Reset();
  if (BubbleFactory* factory = shared_->context.factory) factory->Reset();
  leaves.clear();
  tilePositions.clear();
  IsInputLocked = false;
  unlockPending_ = false;
}

void GameScreen::OnGameRestarted() {
  if (Popvale::GameScroll* scroll = shared_->context.gameScroll) {
    scroll->StopAllRoutines();
    GetEngine().Tweens().Kill(scroll);
    shared_->work.GiveAll(scroll);
    scroll->isPerformScrollEnd = true;
  }
  ForgetWinPresentation();
  ResetLevel();
  if (GameLoopManager* loop = shared_->context.loop) loop->ChangeStatesToIdle();
}

void GameScreen::OnGameContinued() {
  engine::Log::Debug("OnGameContinued -> UnlockInput");
  UnlockInput();
  if (CharacterPort* horse = shared_->context.horse) horse->PlayLoop("idle");
}

void GameScreen::OpenOutOfBubblesPopupAsync() {
  if (CharacterPort* horse = shared_->context.horse) horse->PlayOnce("lose");
}

void GameScreen::MoveNeighbours(Bubble* shotColorBubble, int row, float strength) {
  if (!shotColorBubble || !level || row < 0 || row >= level->Rows) return;
  const engine::Vec3 shotPosition = shotColorBubble->GetTransform().Position();
  for (const engine::Ref<Bubble>& cell : level->Tiles[size_t(row)]) {
    Bubble* bubble = cell.Get();
    if (!bubble) continue;
    // Distance counts column indices, not world units: a shot in column 4 moves columns 3, 4 and 5
    // of the given row.
    const int columnDistance = bubble->Column - shotColorBubble->Column;
    if (columnDistance < -1 || columnDistance > 1) continue;
    const engine::Vec3 direction = (bubble->GetTransform().Position() - shotPosition).Normalized();
    ShakeBubble(bubble, direction, strength);
  }
}

engine::Sequence GameScreen::ShakeBubble(Bubble* bubble, engine::Vec3 offsetDir, float strength) {
  engine::TweenManager& tweens = GetEngine().Tweens();
  const engine::Vec3 offset = offsetDir * strength;
  // There and back as additive moves, so a shake rides on any other move of the same object.
  const auto shake = [&tweens, offset](engine::GameObject* target) {
    engine::Sequence sequence = tweens.NewSequence();
    sequence.Append(tweens.MoveBy(target, offset, kShakeOutSeconds).SetEase(engine::Ease::Linear));
    // The exact opposite of the first move, so the object is back where it began after 0.35 s,
    // apart from what other moves added meanwhile.
    sequence.Append(tweens.MoveBy(target, offset * -1.0f, kShakeBackSeconds).SetEase(engine::Ease::Linear));
    return sequence;
  };

  // The first child is shaken, not the bubble itself, so the bubble's own transform keeps its cell
  // position.
  engine::Transform* visual = bubble ? bubble->GetTransform().GetChild(0) : nullptr;
  engine::Sequence visualShake;
  if (visual) {
    visualShake = shake(&visual->GetGameObject());
  } else {
    // Nothing to shake: the caller still gets a timeline of the shake's length to hang its follow-up on.
    visualShake = tweens.NewSequence();
    visualShake.AppendInterval(kShakeOutSeconds + kShakeBackSeconds);
  }
  const ColorBubble* colorBubble = BubbleAs<ColorBubble>(bubble);
  if (colorBubble && colorBubble->CoverType != CoverType::None) {
    // The visual's shake has already been created here; returning the cover's sequence only
    // decides which one the caller can follow. When the cover object no longer exists, the
    // visual's is returned.
    if (engine::GameObject* cover = colorBubble->cover.Get()) return shake(cover);
  }
  return visualShake;
}

// A rules or launcher part missing from the context counts as not busy.
bool GameScreen::canUnlock() const {
  const Popvale::GameLogic* rules = shared_->context.gameLogic;
  if (rules && (rules->IsChainingVoids || rules->IsRemovingFloating || rules->IsRemovingMatches)) return false;
  const Popvale::PlayerBubbles* queue = shared_->context.playerBubbles;
  if (queue && (queue->isSwappingBubbles || queue->isSpawningNextBubbles())) return false;
  return true;
}

bool GameScreen::ApplyBooster(PurchasableBoosterBubbleType boosterBubbleType) {
  switch (boosterBubbleType) {
    case PurchasableBoosterBubbleType::SuperAim:
      if (Shooter* shooter = Context().shooter) {
        shooter->ApplySuperAim();
        return true;
      }
      return false;
    case PurchasableBoosterBubbleType::RainbowBubble:
    case PurchasableBoosterBubbleType::HorizontalBomb:
    case PurchasableBoosterBubbleType::CircleBomb:
    case PurchasableBoosterBubbleType::Missile: {
      PlayerBubbles* playerBubbles = Context().playerBubbles;
      return playerBubbles && playerBubbles->CreatePurchasableBoosterBubble(boosterBubbleType);
    }
  }
  return false;
}

void GameScreen::UnlockInput() {
  if (!canUnlock()) {
    // Asked while the board or the launcher is busy: the ask is kept and granted when the busy step gives its
    // pending-work token back (OnWorkGivenBack), so the launcher's colour refresh is never lost to a shot that
    // ended during a drop.
    unlockPending_ = true;
    return;
  }
  // Cleared before UpdateCreatedBubbles, so if that call gives a token back, OnWorkGivenBack finds
  // no waiting ask and does not enter UnlockInput again.
  unlockPending_ = false;
  IsInputLocked = false;
  if (Popvale::PlayerBubbles* queue = shared_->context.playerBubbles) queue->UpdateCreatedBubbles();
}

void GameScreen::OnWorkGivenBack() {
  // Looks at canUnlock's flags, not at whether the work count is idle, so the ask can be granted
  // while an unrelated token is still held.
  if (unlockPending_ && canUnlock()) UnlockInput();
}

void GameScreen::SetContext(const LevelContext& context) {
  shared_->context = context;
  // Set after the copy, so the caller's values for work, gameScreen and screen are replaced. Call
  // this before connecting components: GameLoopManager::Connect subscribes only if work is already
  // set.
  shared_->context.work = &shared_->work;
  shared_->context.gameScreen = this;
  shared_->context.screen = this;
  shared_->work.AddListener([this] { OnWorkGivenBack(); });
}

// The listener from SetContext captures this, while the work count lives in shared_, which
// components can keep alive longer than this screen through SharedContext. Clearing removes the
// phase machine's subscription as well.
void GameScreen::OnDestroy() { shared_->work.ClearListeners(); }

}  // namespace Popvale
