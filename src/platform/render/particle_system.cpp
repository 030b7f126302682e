/*
 * Runs a playback clock in two phases: time_ advances while emitting_ is set, then windDown_
 * counts down while playing_ alone is set. Update moves from the first phase to the second through
 * StopEmitting, the same path Stop takes. Emission never runs without playing_, so Update can test
 * playing_ first.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace engine {

void ParticleSystem::Play() {
  // Nothing would advance the time of a system that is disabled or on an inactive object.
  if (emitting_ || !IsActiveAndEnabled()) return;
  playing_ = true;
  emitting_ = true;
  time_ = 0.0f;
  windDown_ = 0.0f;
}

void ParticleSystem::StopEmitting(float alreadyElapsed) {
  emitting_ = false;
  // The larger bound is used, so min and max may be given in either order. With a lifetime of 5
  // and 0.2 s already past, 4.8 s remain.
  windDown_ = std::max(settings_.startLifetime.min, settings_.startLifetime.max) - alreadyElapsed;
  if (windDown_ <= 0.0f) {
    windDown_ = 0.0f;
    playing_ = false;
  }
}

void ParticleSystem::Stop() {
  if (emitting_) StopEmitting(0.0f);
}

void ParticleSystem::Clear() {
  windDown_ = 0.0f;
  if (!emitting_) playing_ = false;
}

void ParticleSystem::OnEnable() {
  if (settings_.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  playing_ = false;
  emitting_ = false;
  time_ = 0.0f;
  windDown_ = 0.0f;
}

void ParticleSystem::Update() {
  if (!playing_) return;
  const engine::Time& frame = GetEngine().GetTime();
  const float dt = settings_.useUnscaledTime ? frame.unscaledDeltaTime : frame.deltaTime;
  if (emitting_) {
    time_ += dt;
    if (time_ < settings_.duration) return;
    if (settings_.loop && settings_.duration > 0.0f) {
      // Keeps the overshoot so loops do not drift: with duration 5, a time of 5.3 becomes 0.3 and
      // 12 becomes 2.
      time_ = std::fmod(time_, settings_.duration);
      return;
    }
    const float past = time_ - settings_.duration;
    time_ = settings_.duration;
    StopEmitting(past);
    return;
  }
  windDown_ -= dt;
  if (windDown_ <= 0.0f) {
    windDown_ = 0.0f;
    playing_ = false;
  }
}

}  // namespace engine
