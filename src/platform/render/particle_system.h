#pragma once
// A particle effect's settings and playback state. Data only: no particles are simulated or drawn here.
//
// Playback:
//   Play    starts emitting from time 0 (does nothing while already emitting, or while the system is disabled
//           or its object inactive).
//   Stop    stops emitting; the system stays playing while particles already emitted could still live
//           (the longest start lifetime), then stops playing.
//   Clear   removes emitted particles: a system that is not emitting stops playing at once.
// A non-looping system stops emitting when its time reaches duration, then winds down as after Stop; a looping
// one starts over. Time advances in Update by the frame's deltaTime (unscaled when useUnscaledTime).
// With playOnAwake the system plays every time it is enabled on an active object; disabling it (or its object)
// stops and clears it.

#include "platform/core/color.h"
#include "platform/scene/component.h"

namespace engine {

// A value picked between two bounds for each particle.
struct MinMaxFloat {
  float min = 0.0f;
  float max = 0.0f;
};

struct MinMaxColor {
  Color min = Color::White();
  Color max = Color::White();
};

struct ParticleSettings {
  float duration = 5.0f;
  bool loop = true;
  bool playOnAwake = true;
  bool useUnscaledTime = false;
  MinMaxColor startColor;
  MinMaxFloat startLifetime = {5.0f, 5.0f};
  MinMaxFloat startSpeed = {5.0f, 5.0f};
  MinMaxFloat startSize = {1.0f, 1.0f};
  float gravityModifier = 0.0f;
  // Particles emitted per second while emitting.
  float emissionRate = 10.0f;
  int maxParticles = 1000;
};

class ParticleSystem final : public ComponentOf<ParticleSystem> {
 public:
  ParticleSystem() = default;
  explicit ParticleSystem(ParticleSettings settings) : settings_(settings) {}

  ParticleSettings& Settings() { return settings_; }
  const ParticleSettings& Settings() const { return settings_; }

  void Play();
  void Stop();
  void Clear();
  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return emitting_; }
  // Seconds since Play within the current loop.
  float Time() const { return time_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void StopEmitting(float alreadyElapsed);

  ParticleSettings settings_;
  bool playing_ = false;
  bool emitting_ = false;
  float time_ = 0.0f;
  float windDown_ = 0.0f;  // seconds until the last emitted particle has died, once emission stopped
};

}  // namespace engine
