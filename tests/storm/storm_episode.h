#pragma once
// One episode of the storm: a fresh save, the desktop game started one of its two ways, and a fixed number of
// frames of the player's events, each frame run as the desktop window runs it (events translated by the SDL
// backend's own translator, the window size handed to the UI root, one fixed 1/60 s engine frame, the picture
// drawn, the game's between-frames step). A quit (Esc outside a level, the window closed) starts the game again
// on the same save a little later by the wall clock, as a player relaunching would. Everything the episode does
// follows from its seed.

#include <cstdint>
#include <string>

#include "platform/input/key.h"

namespace storm {

inline constexpr long long kCheckpointFrames = 1500;

// What an episode reached, kept in memory the supervisor can read after the episode's process ended.
struct Reach {
  long long frame = 0;  // frames run so far
  int launches = 0;     // games started (1 + relaunches)
  bool terms = false;   // the terms popup was on screen
  bool levelList = false;
  uint32_t levels = 0;  // bit N: level N was played
  bool direct = false;  // the level was started directly
  int won = 0;          // results shown
  int lost = 0;
  int restarts = 0;      // the rules' restarts (a level played directly)
  int levelChanges = 0;  // levels built after each game's first (N, P, a win moving on; a level played directly)
  int presses = 0;       // pointer presses and touches
  int levelKeys[engine::kKeyCount] = {};  // key presses in a level
  int keys[engine::kKeyCount] = {};       // key presses anywhere
  // What the player saw and sent, frame by frame, folded into one number: equal for a faithful replay; and the
  // same after the episode's first kCheckpointFrames frames.
  uint64_t digest = 0xCBF29CE484222325ull;
  uint64_t checkpointDigest = 0;
};

struct EpisodeOptions {
  uint64_t seed = 1;
  bool direct = false;  // a shipped level played directly, not the game from its start
  long long frames = 6000;
  std::string saveFolder;  // an empty folder for the episode's save
};

// Runs the episode, filling `reach` as it goes. Returns false, with one error line, when it could not start.
bool RunEpisode(const EpisodeOptions& options, Reach& reach);

}  // namespace storm
