#pragma once
// Fixed numbers of the game: board geometry, timings (seconds of game time), speeds and rates.
// Floats are single precision.

namespace Popvale {

struct GameplayConstants {
  static constexpr int NumBubblesNeededForMatch = 3;
  static constexpr float BubbleHitStrength = 0.05f;

  // Board geometry: cell pitch as fractions of one bubble sprite's size, and the extra x offset of odd rows used
  // when the board is first placed.
  static constexpr float TileWidthMultiplier = 0.87f;
  static constexpr float TileHeightMultiplier = 0.74f;
  static constexpr float TileOddRawOffset = -0.04f;

  static constexpr float FloatingIslandsRemovalDelay = 0.04f;
  static constexpr float FallingMinXForce = 1.0f;
  static constexpr float FallingMaxXForce = 1.5f;
  static constexpr float FallingMinYForce = 2.0f;
  static constexpr float FallingMaxYForce = 2.5f;
  static constexpr float FallingGravityMultiplier = 4.0f;
  static constexpr float FallingFadeOutDelay = 0.4f;
  static constexpr float FallingFadeOutDuration = 0.25f;

  static constexpr float NewBubbleSpawningDelay = 0.4f;
  static constexpr float VoidChainSpeed = 1.0f;
  static constexpr float VoidChainFinishDelay = 0.5f;
  static constexpr float RingExplodeBubblesDelay = 0.04f;
  static constexpr float BubbleBlinkRate = 5.0f;

  static constexpr float LevelScrollSpeed1 = 0.1f;
  static constexpr float LevelScrollSpeed2 = 0.15f;
  static constexpr float LevelScrollSpeed3 = 0.2f;
  static constexpr float TopPivotHeight = 0.7f;
  static constexpr float BottomPivotHeight = 0.5f;
  static constexpr float BottomPivotPixelHeight = 800.0f;

  static constexpr float WinPopupDelay = 0.5f;
  static constexpr float LosePopupDelay = 0.5f;
  static constexpr float OutOfBubblesPopupDelay = 0.5f;
  static constexpr float EndOfGameBubbleSequenceStartingDelay = 1.0f;
  static constexpr float EndOfGameBubbleSequenceSpeed = 0.1f;
  static constexpr float EndOfGameBubbleDestroySpeed = 0.5f;

  static constexpr float SwitchScaleFactor = 0.7f;
  static constexpr float ComboTextDisappearTime = 0.4f;
  static constexpr float ComboTextKeepTime = 1.0f;
  static constexpr int PreviewAllBubbles = 1000;
  static constexpr float NormalShotBubbleRadiusRate = 0.25f;
  static constexpr float MissileBombBoosterShotBubbleRadiusRate = 3.0f;
  static constexpr float AimLenthLimit = 5.0f;
};

}  // namespace Popvale
