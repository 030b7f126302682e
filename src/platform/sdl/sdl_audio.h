#pragma once
// The desktop's sound output: named sound-effect clips and one quiet background loop, mixed by SDL's mixer.
//
// Open() starts SDL's audio system and the mixer (44100 Hz, 16-bit, stereo, 16 channels). When there is no
// device (no sound card, a broken driver, SDL_AUDIODRIVER naming a driver that does not exist) it writes exactly
// one log line and still returns a device: a silent one, whose calls all do nothing but keep the same bookkeeping
// (HasClip, the unknown-name log), so the game runs the same with or without sound. IsSilent() tells which.
//
// Lifecycle: open one device at a time, on the main thread, and destroy it before SDL itself is shut down. The
// destructor stops every sound, frees the clips and closes the mixer, in that order. Every call is main thread.
//
// Clips are mono 16-bit samples at 44100 Hz; the device converts them once, when added, to whatever the mixer
// really opened. The music plays on a channel of its own, so no burst of effects can cut it off, and loops until
// the device goes.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::sdl {

class AudioDevice {
 public:
  static constexpr int kSampleRate = 44100;
  // Effects share these many mixer channels; the music has one more, reserved for it.
  static constexpr int kEffectChannels = 15;

  static std::unique_ptr<AudioDevice> Open();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;
  ~AudioDevice();

  bool IsSilent() const;

  // Adds a clip, or replaces one of the same name (the old one stops if it is playing). An empty clip is logged
  // and not added.
  void AddClip(std::string name, std::vector<int16_t> samples);
  // The background loop; replacing it while it plays stops the old one (PlayMusic starts the new one).
  void SetMusic(std::vector<int16_t> samples);
  // Starts the music from its beginning, looping for ever; nothing happens without music.
  void PlayMusic();

  // Plays a clip once on a free effect channel; when all are busy the sound is skipped. An unknown name is
  // logged the first time it is asked for and ignored every time.
  void Play(std::string_view name);
  bool HasClip(std::string_view name) const;

  // What the mixer is doing now (always false / 0 on a silent device).
  bool IsMusicPlaying() const;
  int PlayingEffects() const;

 private:
  struct State;
  explicit AudioDevice(std::unique_ptr<State> state);

  std::unique_ptr<State> state_;
};

}  // namespace engine::sdl
