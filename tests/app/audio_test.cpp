// The game's synthesised sounds and the SDL sound device, under SDL's dummy audio driver, so nothing is heard and
// no sound card is needed.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "app/sound_recipes.h"
#include "platform/core/log.h"
#include "platform/sdl/sdl_audio.h"

namespace {

using engine::sdl::AudioDevice;
constexpr int kRate = AudioDevice::kSampleRate;

int Peak(const std::vector<int16_t>& samples) {
  int peak = 0;
  for (const int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

// Waits (up to `limit`) until `done` holds; the mixer plays in real time on its own thread.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

std::vector<int16_t> SineClip(double seconds, double frequency) {
  std::vector<int16_t> samples(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<int16_t>(8000.0 * std::sin(2.0 * 3.14159265 * frequency * static_cast<double>(i) / kRate));
  }
  return samples;
}

// Sets an environment variable for the life of the object and puts the old value back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The device tests pick the dummy driver themselves, so they pass however the test program was started.
class AudioDeviceTest : public testing::Test {
 private:
  const ScopedEnv driver_{"SDL_AUDIODRIVER", "dummy"};
};

TEST(SoundRecipesTest, EveryGameClipHasARecipe) {
  const std::set<std::string> expected = {"Bubble",        "Explode",
                                          "Bomb",          "BombHorizontal",
                                          "BigBomb",       "Windmill",
                                          "Missile",       "Stone",
                                          "Void",          "Leaf",
                                          "Ice",           "Cloud",
                                          "Sticky",        "Switch",
                                          "5Move",         "Win",
                                          "LevelComplete", "StarProgressBar",
                                          "ReachedGoal",   "CoinsPopButton",
                                          "Button"};
  const std::vector<std::string> names = app::GameClipNames();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected);
  EXPECT_EQ(names.size(), expected.size()) << "a name is listed twice";
  EXPECT_TRUE(app::SynthesizeClip("NoSuchClip").empty());
}

TEST(SoundRecipesTest, ClipsAreShortAudibleBelowFullScaleAndStartAndEndInSilence) {
  for (const std::string& name : app::GameClipNames()) {
    SCOPED_TRACE(name);
    const std::vector<int16_t> clip = app::SynthesizeClip(name);
    ASSERT_FALSE(clip.empty());
    const double seconds = static_cast<double>(clip.size()) / kRate;
    EXPECT_GE(seconds, 0.05);
    EXPECT_LE(seconds, 1.5);
    const int peak = Peak(clip);
    EXPECT_LT(peak, 32767);
    EXPECT_GT(peak, 32767 / 4) << "too quiet to hear next to the others";
    // The clip fades in and out over a few milliseconds: no click as it starts or stops.
    const size_t edge = kRate / 2000;
    for (size_t i = 0; i < edge; ++i) {
      ASSERT_LE(std::abs(clip[i]), peak / 4) << "at sample " << i;
      ASSERT_LE(std::abs(clip[clip.size() - 1 - i]), peak / 4) << "at sample " << i << " from the end";
    }
  }
}

TEST(SoundRecipesTest, ClipsAreDeterministicAndEachSoundsDifferent) {
  const std::vector<std::string> names = app::GameClipNames();
  std::vector<std::vector<int16_t>> clips;
  for (const std::string& name : names) clips.push_back(app::SynthesizeClip(name));
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(app::SynthesizeClip(names[i]), clips[i]) << names[i] << " changed between two syntheses";
    for (size_t j = i + 1; j < names.size(); ++j) {
      EXPECT_NE(clips[i], clips[j]) << names[i] << " and " << names[j] << " are the same sound";
    }
  }
}

TEST(SoundRecipesTest, MusicIsAQuietSeamlessLoopOfAFewSeconds) {
  const std::vector<int16_t> music = app::SynthesizeMusic();
  EXPECT_EQ(app::SynthesizeMusic(), music);
  const double seconds = static_cast<double>(music.size()) / kRate;
  EXPECT_GE(seconds, 2.0);
  EXPECT_LE(seconds, 12.0);
  const int peak = Peak(music);
  EXPECT_LT(peak, 32767 * 3 / 10) << "background music must stay under the effects";
  EXPECT_GT(peak, 32767 / 50);
  // Where the loop wraps, the step from the last sample to the first is no bigger than steps inside the music.
  int largestStep = 0;
  for (size_t i = 1; i < music.size(); ++i) largestStep = std::max(largestStep, std::abs(music[i] - music[i - 1]));
  EXPECT_LE(std::abs(music.front() - music.back()), largestStep);
}

TEST_F(AudioDeviceTest, DummyDriverPlaysEveryGameClip) {
  engine::LogCapture log;
  auto device = AudioDevice::Open();
  ASSERT_NE(device, nullptr);
  ASSERT_FALSE(device->IsSilent()) << log.Text();
  app::LoadGameSounds(*device);
  for (const std::string& name : app::GameClipNames()) {
    EXPECT_TRUE(device->HasClip(name)) << name;
    device->Play(name);
  }
  EXPECT_EQ(device->PlayingEffects(), AudioDevice::kEffectChannels) << "more clips than channels: all are busy";
  EXPECT_FALSE(device->IsMusicPlaying()) << "effects must not take the music's channel";
  EXPECT_EQ(log.LineCount(), 0) << log.Text();
  EXPECT_TRUE(WaitFor([&] { return device->PlayingEffects() == 0; }, std::chrono::seconds(5)))
      << "clips never finished playing";
}

TEST_F(AudioDeviceTest, UnknownClipIsLoggedOncePerName) {
  engine::LogCapture log;
  auto device = AudioDevice::Open();
  ASSERT_FALSE(device->IsSilent()) << log.Text();
  device->AddClip("Known", SineClip(0.05, 440));
  device->Play("Missing");
  device->Play("Missing");
  EXPECT_EQ(log.LineCount(), 1) << log.Text();
  EXPECT_TRUE(log.Contains("Missing"));
  device->Play("AlsoMissing");
  device->Play("Known");
  EXPECT_EQ(log.LineCount(), 2) << log.Text();
  EXPECT_FALSE(device->HasClip("Missing"));
  EXPECT_EQ(device->PlayingEffects(), 1);
}

TEST_F(AudioDeviceTest, MusicKeepsLoopingPastItsLength) {
  auto device = AudioDevice::Open();
  ASSERT_FALSE(device->IsSilent());
  device->PlayMusic();  // no music yet: nothing happens
  EXPECT_FALSE(device->IsMusicPlaying());
  constexpr double kLoopSeconds = 0.1;
  device->SetMusic(SineClip(kLoopSeconds, 220));
  device->AddClip("Blip", SineClip(kLoopSeconds, 880));
  device->PlayMusic();
  device->Play("Blip");
  EXPECT_TRUE(device->IsMusicPlaying());
  // A clip as long as the loop finishes, so the mixer has really played past the loop's end; then give it a few
  // more loop lengths.
  ASSERT_TRUE(WaitFor([&] { return device->PlayingEffects() == 0; }, std::chrono::seconds(5)));
  std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(kLoopSeconds * 3000)));
  EXPECT_TRUE(device->IsMusicPlaying());
  // Replacing a clip that is playing stops the old one safely.
  device->Play("Blip");
  device->AddClip("Blip", SineClip(0.2, 660));
  EXPECT_EQ(device->PlayingEffects(), 0);
}

TEST_F(AudioDeviceTest, WithoutADeviceEveryCallIsHarmlessAfterOneLogLine) {
  const ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  engine::LogCapture log;
  auto device = AudioDevice::Open();
  ASSERT_NE(device, nullptr);
  EXPECT_TRUE(device->IsSilent());
  EXPECT_EQ(log.LineCount(), 1) << log.Text();
  EXPECT_TRUE(log.Contains("no audio device: the game runs silent")) << log.Text();
  app::LoadGameSounds(*device);
  device->PlayMusic();
  for (const std::string& name : app::GameClipNames()) {
    EXPECT_TRUE(device->HasClip(name));
    device->Play(name);
  }
  EXPECT_FALSE(device->IsMusicPlaying());
  EXPECT_EQ(device->PlayingEffects(), 0);
  EXPECT_EQ(log.LineCount(), 1) << log.Text();
  // The unknown-name report works the same when silent.
  device->Play("Missing");
  device->Play("Missing");
  EXPECT_EQ(log.LineCount(), 2) << log.Text();
}

TEST_F(AudioDeviceTest, EmptyClipIsLoggedAndLeftOut) {
  engine::LogCapture log;
  auto device = AudioDevice::Open();
  device->AddClip("Empty", {});
  EXPECT_FALSE(device->HasClip("Empty"));
  EXPECT_TRUE(log.Contains("Empty")) << log.Text();
}

}  // namespace
