#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <functional>
#include <map>
#include <set>
#include <utility>

#include "platform/core/log.h"

namespace engine::sdl {
namespace {

constexpr int kMixerChannels = AudioDevice::kEffectChannels + 1;
// Channel 0 is reserved: Mix_PlayChannel(-1, ...) never picks it, so effects cannot steal the music's channel.
constexpr int kMusicChannel = 0;
constexpr int kChunkBytes = 1024;

// The mixer's real output format, which may differ from the one asked for (some devices only take 48000 Hz or
// more channels).
struct OutputSpec {
  int frequency = AudioDevice::kSampleRate;
  Uint16 format = AUDIO_S16SYS;
  int channels = 2;
};

// A chunk over a buffer of output-format bytes that the clip owns; the mixer only borrows the bytes.
class Clip {
 public:
  explicit Clip(std::vector<Uint8> bytes) : bytes_(std::move(bytes)) {
    chunk_ = Mix_QuickLoad_RAW(bytes_.data(), static_cast<Uint32>(bytes_.size()));
  }
  Clip(const Clip&) = delete;
  Clip& operator=(const Clip&) = delete;
  // Freeing the chunk first halts any channel still playing it; only then may the bytes go.
  ~Clip() {
    if (chunk_ != nullptr) Mix_FreeChunk(chunk_);
  }

  Mix_Chunk* Chunk() const { return chunk_; }

 private:
  std::vector<Uint8> bytes_;
  Mix_Chunk* chunk_ = nullptr;
};

// Converts mono 16-bit samples at kSampleRate into the mixer's format; empty on failure (logged).
std::vector<Uint8> ToOutputFormat(const std::vector<int16_t>& samples, const OutputSpec& outputSpec,
                                  std::string_view what) {
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, AudioDevice::kSampleRate, outputSpec.format,
                        static_cast<Uint8>(outputSpec.channels), outputSpec.frequency) < 0) {
    Log::Error(std::string("cannot convert the sound '") + std::string(what) + "' for the device: " + SDL_GetError());
    return {};
  }
  const size_t inputBytes = samples.size() * sizeof(int16_t);
  std::vector<Uint8> bytes(inputBytes * static_cast<size_t>(cvt.len_mult));
  SDL_memcpy(bytes.data(), samples.data(), inputBytes);
  cvt.buf = bytes.data();
  cvt.len = static_cast<int>(inputBytes);
  if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) != 0) {
    Log::Error(std::string("cannot convert the sound '") + std::string(what) + "' for the device: " + SDL_GetError());
    return {};
  }
  bytes.resize(cvt.needed != 0 ? static_cast<size_t>(cvt.len_cvt) : inputBytes);
  return bytes;
}

}  // namespace

struct AudioDevice::State {
  bool silent = true;
  OutputSpec outputSpec;
  // On a silent device the map holds names with no clip, so HasClip and the unknown-name log behave the same.
  std::map<std::string, std::unique_ptr<Clip>, std::less<>> clips;
  std::unique_ptr<Clip> music;
  std::set<std::string, std::less<>> reportedUnknown;
};

AudioDevice::AudioDevice(std::unique_ptr<State> state) : state_(std::move(state)) {}

std::unique_ptr<AudioDevice> AudioDevice::Open() {
  auto state = std::make_unique<State>();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("no audio device: the game runs silent (") + SDL_GetError() + ")");
    return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(state)));
  }
  if (Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, 2, kChunkBytes) != 0) {
    // Read the error before shutting the subsystem down, which may overwrite it.
    const std::string error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    Log::Warning("no audio device: the game runs silent (" + error + ")");
    return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(state)));
  }
  Mix_QuerySpec(&state->outputSpec.frequency, &state->outputSpec.format, &state->outputSpec.channels);
  Mix_AllocateChannels(kMixerChannels);
  Mix_ReserveChannels(1);
  state->silent = false;
  return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(state)));
}

AudioDevice::~AudioDevice() {
  if (state_->silent) return;
  Mix_HaltChannel(-1);
  state_->clips.clear();
  state_->music.reset();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioDevice::IsSilent() const { return state_->silent; }

void AudioDevice::AddClip(std::string name, std::vector<int16_t> samples) {
  if (samples.empty()) {
    Log::Warning("the sound '" + name + "' has no samples and is left out");
    return;
  }
  std::unique_ptr<Clip> clip;
  if (!state_->silent) {
    std::vector<Uint8> bytes = ToOutputFormat(samples, state_->outputSpec, name);
    if (bytes.empty()) return;
    clip = std::make_unique<Clip>(std::move(bytes));
    if (clip->Chunk() == nullptr) {
      Log::Error("cannot load the sound '" + name + "': " + Mix_GetError());
      return;
    }
  }
  // Assigning destroys the previous clip of this name, which halts its channels before its bytes go.
  state_->clips[std::move(name)] = std::move(clip);
}

void AudioDevice::SetMusic(std::vector<int16_t> samples) {
  if (state_->silent) return;
  state_->music.reset();
  if (samples.empty()) return;
  std::vector<Uint8> bytes = ToOutputFormat(samples, state_->outputSpec, "music");
  if (bytes.empty()) return;
  auto music = std::make_unique<Clip>(std::move(bytes));
  if (music->Chunk() == nullptr) {
    Log::Error(std::string("cannot load the music: ") + Mix_GetError());
    return;
  }
  state_->music = std::move(music);
}

void AudioDevice::PlayMusic() {
  if (state_->silent || state_->music == nullptr) return;
  if (Mix_PlayChannel(kMusicChannel, state_->music->Chunk(), -1) < 0) {
    Log::Error(std::string("cannot play the music: ") + Mix_GetError());
  }
}

void AudioDevice::Play(std::string_view name) {
  const auto found = state_->clips.find(name);
  if (found == state_->clips.end()) {
    if (state_->reportedUnknown.emplace(name).second) {
      Log::Warning("no sound named '" + std::string(name) + "'; it is not played");
    }
    return;
  }
  if (found->second == nullptr) return;
  // A failure here means every effect channel is busy: skipping one more pop is the right thing, and logging it
  // would flood the log during a big burst.
  Mix_PlayChannel(-1, found->second->Chunk(), 0);
}

bool AudioDevice::HasClip(std::string_view name) const { return state_->clips.contains(name); }

bool AudioDevice::IsMusicPlaying() const { return !state_->silent && Mix_Playing(kMusicChannel) != 0; }

int AudioDevice::PlayingEffects() const {
  if (state_->silent) return 0;
  return Mix_Playing(-1) - (Mix_Playing(kMusicChannel) != 0 ? 1 : 0);
}

}  // namespace engine::sdl
