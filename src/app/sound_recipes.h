#pragma once
// The game's sound effects and music, synthesised from short recipes at start-up (there are no sound files).
//
// Every clip is mono 16-bit at 44100 Hz, between 0.05 and 1.5 seconds long, peaks below full scale and starts
// and ends at silence, so playing one never clicks. The same name always gives the same samples: the noise in
// the recipes comes from seeded generators of their own. The music is a quiet loop of a few seconds whose end
// runs seamlessly into its start.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::sdl {
class AudioDevice;
}  // namespace engine::sdl

namespace app {

// The clip names the game asks the sound facade for, each with a recipe.
std::vector<std::string> GameClipNames();
// The samples of a named clip; empty for a name with no recipe.
std::vector<int16_t> SynthesizeClip(std::string_view name);
std::vector<int16_t> SynthesizeMusic();
// Adds every game clip and sets the music (it does not start it: PlayMusic does).
void LoadGameSounds(engine::sdl::AudioDevice& device);

}  // namespace app
