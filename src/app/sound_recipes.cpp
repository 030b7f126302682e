#include "app/sound_recipes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/sdl/sdl_audio.h"

namespace app {
namespace {

constexpr double kRate = engine::sdl::AudioDevice::kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kHighestPartialHz = 0.45 * kRate;

// ---- Building blocks -------------------------------------------------------------------------------------------

// One period of a sine in a table, read with linear interpolation at a 32-bit fixed-point phase (a full turn is
// 2^32, so the phase wraps by itself): start-up synthesises a few million samples and this is several times
// cheaper than std::sin, with an error far below what 16 bits can hold.
class SineTable {
 public:
  static constexpr int kBits = 12;
  static constexpr int kSize = 1 << kBits;

  SineTable() {
    for (int i = 0; i <= kSize; ++i) values_[static_cast<size_t>(i)] = static_cast<float>(std::sin(kTwoPi * i / kSize));
  }
  float At(uint32_t phase) const {
    const uint32_t index = phase >> (32 - kBits);
    const float fraction = static_cast<float>(phase & ((1u << (32 - kBits)) - 1)) * (1.0f / (1u << (32 - kBits)));
    const float a = values_[index];
    const float b = values_[index + 1];
    return a + (b - a) * fraction;
  }

 private:
  std::array<float, kSize + 1> values_ = {};
};

const SineTable& Sine() {
  static const SineTable table;
  return table;
}

// The phase step of `frequency` Hz per sample, in turns scaled to 2^32.
uint32_t PhaseStep(double frequency) {
  const double turns = frequency / kRate;
  return static_cast<uint32_t>(static_cast<int64_t>(std::llround((turns - std::floor(turns)) * 4294967296.0)));
}

// A small xorshift generator: the same seed gives the same noise on every machine.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }

 private:
  uint32_t state_ = 1;
};

// The coefficient of a one-pole low-pass filter at `cutoff` Hz.
float LowPassCoefficient(double cutoff) {
  return static_cast<float>(1.0 - std::exp(-kTwoPi * std::clamp(cutoff, 10.0, kRate * 0.45) / kRate));
}

double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

size_t ToSamples(double seconds) { return static_cast<size_t>(std::max(0.0, seconds) * kRate + 0.5); }

// Start and end ramps of an envelope, so a voice never jumps in or out of the signal. The release is short
// (a few ms), the attack is whatever the voice asks for but at least 1 ms.
float EdgeGain(size_t i, size_t count, size_t attack, size_t release) {
  float gain = 1.0f;
  if (i < attack) gain = static_cast<float>(i) / static_cast<float>(attack);
  if (count - i <= release) gain = std::min(gain, static_cast<float>(count - i - 1) / static_cast<float>(release));
  return gain;
}

struct Partial {
  double ratio = 1.0;  // of the fundamental; integers are harmonics, the rest make bells
  double gain = 0.0;
};

// A pitched voice: a few partials over one gliding fundamental, under an attack and an exponential decay.
struct Tone {
  double start = 0.0;   // seconds into the clip
  double length = 0.1;  // seconds
  double freqFrom = 440.0;
  double freqTo = 0.0;  // zero: no glide; else an exponential glide over the length
  double amplitude = 1.0;
  double attack = 0.002;  // seconds
  double decay = 0.0;     // 1/seconds: the envelope falls as exp(-decay * t)
  double vibratoHz = 0.0;
  double vibratoDepth = 0.0;  // a fraction of the frequency
  std::array<Partial, 4> partials = {{{1.0, 1.0}}};
};

// A filtered noise voice: low-pass (one or two poles, cutoff gliding), optional high-pass, optional flutter.
struct NoiseBurst {
  double start = 0.0;
  double length = 0.1;
  double amplitude = 1.0;
  double attack = 0.001;
  double decay = 0.0;
  double lowPassFrom = 8000.0;
  double lowPassTo = 0.0;  // zero: no glide
  int poles = 1;
  double highPass = 0.0;  // Hz; zero: none
  double flutterHz = 0.0;
  uint32_t seed = 1;
};

// A clip being rendered, in floats; Finish() scales it and turns it into samples.
class Canvas {
 public:
  explicit Canvas(double seconds) : samples_(ToSamples(seconds), 0.0f) {}

  void Add(const Tone& tone) {
    const size_t first = ToSamples(tone.start);
    if (first >= samples_.size()) return;
    const size_t count = std::min(ToSamples(tone.length), samples_.size() - first);
    if (count < 2) return;
    const size_t attack = std::max<size_t>(ToSamples(tone.attack), ToSamples(0.001));
    const size_t release = std::min<size_t>(ToSamples(0.006), count / 4 + 1);
    const double glide =
        tone.freqTo > 0.0 ? std::pow(tone.freqTo / tone.freqFrom, 1.0 / static_cast<double>(count)) : 1.0;
    const float decayStep = static_cast<float>(std::exp(-tone.decay / kRate));
    const SineTable& sine = Sine();
    std::array<uint32_t, 4> phases = {};
    double frequency = tone.freqFrom;
    uint32_t vibratoPhase = 0;
    const uint32_t vibratoStep = PhaseStep(tone.vibratoHz);
    float envelope = static_cast<float>(tone.amplitude);
    for (size_t i = 0; i < count; ++i) {
      double f = frequency;
      if (tone.vibratoDepth > 0.0) {
        f *= 1.0 + tone.vibratoDepth * sine.At(vibratoPhase);
        vibratoPhase += vibratoStep;
      }
      const double step = f * (4294967296.0 / kRate);
      float value = 0.0f;
      for (size_t p = 0; p < phases.size(); ++p) {
        const Partial& partial = tone.partials[p];
        // A partial above what the sample rate can carry would fold back as a false, lower tone: leave it out.
        if (partial.gain == 0.0 || f * partial.ratio >= kHighestPartialHz) continue;
        value += static_cast<float>(partial.gain) * sine.At(phases[p]);
        phases[p] += static_cast<uint32_t>(step * partial.ratio);
      }
      samples_[first + i] += value * envelope * EdgeGain(i, count, attack, release);
      envelope *= decayStep;
      frequency *= glide;
    }
  }

  void Add(const NoiseBurst& burst) {
    const size_t first = ToSamples(burst.start);
    if (first >= samples_.size()) return;
    const size_t count = std::min(ToSamples(burst.length), samples_.size() - first);
    if (count < 2) return;
    const size_t attack = std::max<size_t>(ToSamples(burst.attack), ToSamples(0.001));
    const size_t release = std::min<size_t>(ToSamples(0.006), count / 4 + 1);
    const double cutoffGlide =
        burst.lowPassTo > 0.0 ? std::pow(burst.lowPassTo / burst.lowPassFrom, 1.0 / static_cast<double>(count)) : 1.0;
    const float decayStep = static_cast<float>(std::exp(-burst.decay / kRate));
    const float highPassCoefficient = burst.highPass > 0.0 ? LowPassCoefficient(burst.highPass) : 0.0f;
    const SineTable& sine = Sine();
    Noise noise(burst.seed);
    double cutoff = burst.lowPassFrom;
    float coefficient = LowPassCoefficient(cutoff);
    float low1 = 0.0f;
    float low2 = 0.0f;
    float highState = 0.0f;
    uint32_t flutterPhase = 0;
    const uint32_t flutterStep = PhaseStep(burst.flutterHz);
    float envelope = static_cast<float>(burst.amplitude);
    for (size_t i = 0; i < count; ++i) {
      // The cutoff moves slowly next to the sample rate: refreshing its coefficient now and then is enough.
      if ((i & 31u) == 0) coefficient = LowPassCoefficient(cutoff);
      float value = noise.Next();
      low1 += coefficient * (value - low1);
      value = low1;
      if (burst.poles > 1) {
        low2 += coefficient * (value - low2);
        value = low2;
      }
      if (highPassCoefficient > 0.0f) {
        highState += highPassCoefficient * (value - highState);
        value -= highState;
      }
      if (burst.flutterHz > 0.0) {
        value *= 0.6f + 0.4f * sine.At(flutterPhase);
        flutterPhase += flutterStep;
      }
      samples_[first + i] += value * envelope * EdgeGain(i, count, attack, release);
      envelope *= decayStep;
      cutoff *= cutoffGlide;
    }
  }

  size_t Size() const { return samples_.size(); }
  std::vector<float>& Samples() { return samples_; }

 private:
  std::vector<float> samples_;
};

// Scales the rendered floats so their peak is `peak` of full scale, fades the clip's very edges (whatever the
// voices did, the first and last samples are silence) and rounds to 16 bits.
std::vector<int16_t> Finish(std::vector<float>& samples, double peak, bool fadeEdges = true) {
  float loudest = 0.0f;
  for (const float s : samples) loudest = std::max(loudest, std::fabs(s));
  const float scale = loudest > 0.0f ? static_cast<float>(peak * 32767.0) / loudest : 0.0f;
  const size_t fadeIn = std::min(ToSamples(0.002), samples.size() / 2);
  const size_t fadeOut = std::min(ToSamples(0.004), samples.size() / 2);
  std::vector<int16_t> out(samples.size(), 0);
  for (size_t i = 0; i < samples.size(); ++i) {
    float value = samples[i] * scale;
    if (fadeEdges) value *= EdgeGain(i, samples.size(), fadeIn, fadeOut);
    out[i] = static_cast<int16_t>(std::lround(std::clamp(value, -32000.0f, 32000.0f)));
  }
  return out;
}

// ---- The recipes -----------------------------------------------------------------------------------------------

constexpr std::array<Partial, 4> kBell = {{{1.0, 1.0}, {2.76, 0.35}, {5.40, 0.12}, {8.93, 0.05}}};
constexpr std::array<Partial, 4> kSoftSquare = {{{1.0, 1.0}, {3.0, 0.28}, {5.0, 0.12}, {7.0, 0.05}}};
constexpr std::array<Partial, 4> kWarm = {{{1.0, 1.0}, {2.0, 0.3}, {3.0, 0.12}}};

// A bubble snapping into the grid: a quick upward pop with a tiny click.
std::vector<int16_t> Bubble() {
  Canvas c(0.14);
  c.Add(Tone{.length = 0.12, .freqFrom = 520, .freqTo = 1250, .decay = 32, .partials = {{{1, 1}, {2, 0.25}}}});
  c.Add(NoiseBurst{.length = 0.02, .amplitude = 0.35, .decay = 150, .lowPassFrom = 6000, .seed = 11});
  return Finish(c.Samples(), 0.6);
}

// A group bursting: a bright noise burst falling in pitch over a low thump.
std::vector<int16_t> Explode() {
  Canvas c(0.6);
  c.Add(NoiseBurst{.length = 0.6, .decay = 6, .lowPassFrom = 5000, .lowPassTo = 300, .seed = 21});
  c.Add(Tone{.length = 0.5, .freqFrom = 110, .freqTo = 45, .amplitude = 0.8, .decay = 6, .partials = kWarm});
  c.Add(Tone{.length = 0.05, .freqFrom = 900, .freqTo = 1600, .amplitude = 0.3, .decay = 40});
  return Finish(c.Samples(), 0.75);
}

// A bomb: a deep boom with a sharp crack on top.
std::vector<int16_t> Bomb() {
  Canvas c(0.8);
  c.Add(Tone{.length = 0.75, .freqFrom = 80, .freqTo = 32, .decay = 4.5, .partials = kWarm});
  c.Add(NoiseBurst{
      .length = 0.8, .amplitude = 0.9, .decay = 5, .lowPassFrom = 2500, .lowPassTo = 120, .poles = 2, .seed = 31});
  c.Add(NoiseBurst{.length = 0.04, .amplitude = 0.5, .decay = 60, .lowPassFrom = 9000, .highPass = 2000, .seed = 32});
  return Finish(c.Samples(), 0.8);
}

// A row bomb: a sideways whoosh that opens up, then a boom.
std::vector<int16_t> BombHorizontal() {
  Canvas c(0.7);
  c.Add(
      NoiseBurst{.length = 0.42, .amplitude = 0.7, .attack = 0.25, .lowPassFrom = 300, .lowPassTo = 5000, .seed = 41});
  c.Add(Tone{.length = 0.4,
             .freqFrom = 300,
             .freqTo = 1400,
             .amplitude = 0.25,
             .attack = 0.2,
             .vibratoHz = 9,
             .vibratoDepth = 0.02});
  c.Add(Tone{.start = 0.33, .length = 0.36, .freqFrom = 95, .freqTo = 40, .decay = 8, .partials = kWarm});
  c.Add(NoiseBurst{
      .start = 0.33, .length = 0.36, .amplitude = 0.8, .decay = 9, .lowPassFrom = 3500, .lowPassTo = 200, .seed = 42});
  return Finish(c.Samples(), 0.75);
}

// The big bomb: a long low boom, a second hit and a fluttering rumble.
std::vector<int16_t> BigBomb() {
  Canvas c(1.3);
  c.Add(Tone{.length = 1.25, .freqFrom = 60, .freqTo = 25, .decay = 2.8, .partials = kWarm});
  c.Add(NoiseBurst{.length = 1.3, .decay = 3, .lowPassFrom = 3000, .lowPassTo = 80, .poles = 2, .seed = 51});
  c.Add(NoiseBurst{.start = 0.12,
                   .length = 0.9,
                   .amplitude = 0.7,
                   .decay = 4,
                   .lowPassFrom = 1500,
                   .lowPassTo = 100,
                   .flutterHz = 9,
                   .seed = 52});
  c.Add(NoiseBurst{.length = 0.05, .amplitude = 0.5, .decay = 50, .lowPassFrom = 10000, .highPass = 1500, .seed = 53});
  return Finish(c.Samples(), 0.85);
}

// The rainbow booster: a fast sparkling arpeggio climbing over a swirling tone.
std::vector<int16_t> Windmill() {
  Canvas c(0.9);
  const int notes[] = {84, 88, 91, 96, 100, 103, 108};  // C6 E6 G6 C7 E7 G7 C8
  for (int i = 0; i < 7; ++i) {
    c.Add(Tone{.start = 0.06 * i,
               .length = 0.3,
               .freqFrom = Midi(notes[i]),
               .amplitude = 0.5,
               .decay = 12,
               .vibratoHz = 7,
               .vibratoDepth = 0.01,
               .partials = {{{1, 1}, {3, 0.2}}}});
  }
  c.Add(Tone{.length = 0.85,
             .freqFrom = 400,
             .freqTo = 1600,
             .amplitude = 0.25,
             .attack = 0.05,
             .decay = 2,
             .vibratoHz = 12,
             .vibratoDepth = 0.05});
  return Finish(c.Samples(), 0.6);
}

// A missile: a rising jet of noise and tone, then an impact.
std::vector<int16_t> Missile() {
  Canvas c(0.75);
  c.Add(NoiseBurst{.length = 0.55,
                   .amplitude = 0.8,
                   .attack = 0.05,
                   .decay = 2,
                   .lowPassFrom = 800,
                   .lowPassTo = 7000,
                   .highPass = 300,
                   .seed = 61});
  c.Add(Tone{.length = 0.55, .freqFrom = 180, .freqTo = 950, .amplitude = 0.35, .attack = 0.03, .partials = kWarm});
  c.Add(NoiseBurst{
      .start = 0.5, .length = 0.25, .amplitude = 0.9, .decay = 15, .lowPassFrom = 3000, .lowPassTo = 200, .seed = 62});
  c.Add(Tone{.start = 0.5, .length = 0.25, .freqFrom = 120, .freqTo = 50, .decay = 12});
  return Finish(c.Samples(), 0.75);
}

// A stone blocker hit: a dull thud with a short knock.
std::vector<int16_t> Stone() {
  Canvas c(0.3);
  c.Add(Tone{.length = 0.26, .freqFrom = 170, .freqTo = 95, .decay = 18, .partials = {{{1, 1}, {2, 0.4}}}});
  c.Add(NoiseBurst{.length = 0.08, .amplitude = 0.8, .decay = 40, .lowPassFrom = 1800, .poles = 2, .seed = 71});
  c.Add(Tone{.length = 0.06, .freqFrom = 620, .amplitude = 0.3, .decay = 60, .partials = kBell});
  return Finish(c.Samples(), 0.7);
}

// A void: something sucked away, a long falling wobble.
std::vector<int16_t> Void() {
  Canvas c(0.55);
  c.Add(Tone{.length = 0.52,
             .freqFrom = 900,
             .freqTo = 70,
             .attack = 0.02,
             .decay = 2,
             .vibratoHz = 20,
             .vibratoDepth = 0.03,
             .partials = {{{1, 1}, {2, 0.2}}}});
  c.Add(NoiseBurst{.length = 0.5, .amplitude = 0.2, .attack = 0.1, .lowPassFrom = 2000, .lowPassTo = 150, .seed = 81});
  return Finish(c.Samples(), 0.45);
}

// A leaf: a soft fluttering rustle.
std::vector<int16_t> Leaf() {
  Canvas c(0.4);
  c.Add(NoiseBurst{
      .length = 0.38, .attack = 0.04, .decay = 5, .lowPassFrom = 7000, .highPass = 1500, .flutterHz = 23, .seed = 91});
  c.Add(Tone{.length = 0.2, .freqFrom = 1200, .freqTo = 900, .amplitude = 0.1, .attack = 0.02, .decay = 10});
  return Finish(c.Samples(), 0.45);
}

// Ice breaking: glassy inharmonic partials and two crackles.
std::vector<int16_t> Ice() {
  Canvas c(0.45);
  c.Add(Tone{.length = 0.42, .freqFrom = 2350, .amplitude = 0.6, .decay = 14, .partials = kBell});
  c.Add(Tone{.length = 0.3, .freqFrom = 3710, .amplitude = 0.4, .decay = 20});
  c.Add(Tone{.start = 0.06, .length = 0.3, .freqFrom = 5180, .amplitude = 0.3, .decay = 25});
  c.Add(NoiseBurst{.length = 0.12, .amplitude = 0.6, .decay = 30, .lowPassFrom = 12000, .highPass = 3000, .seed = 101});
  c.Add(NoiseBurst{.start = 0.06,
                   .length = 0.1,
                   .amplitude = 0.45,
                   .decay = 35,
                   .lowPassFrom = 12000,
                   .highPass = 3000,
                   .seed = 102});
  return Finish(c.Samples(), 0.6);
}

// A cloud: a soft, dark puff.
std::vector<int16_t> Cloud() {
  Canvas c(0.5);
  c.Add(NoiseBurst{
      .length = 0.48, .attack = 0.12, .decay = 4, .lowPassFrom = 900, .lowPassTo = 400, .poles = 2, .seed = 111});
  c.Add(Tone{.length = 0.45, .freqFrom = 300, .freqTo = 220, .amplitude = 0.15, .attack = 0.1, .decay = 4});
  return Finish(c.Samples(), 0.5);
}

// A sticky bubble: a wobbling squelch.
std::vector<int16_t> Sticky() {
  Canvas c(0.32);
  c.Add(Tone{.length = 0.3,
             .freqFrom = 260,
             .freqTo = 160,
             .attack = 0.01,
             .decay = 8,
             .vibratoHz = 16,
             .vibratoDepth = 0.3,
             .partials = {{{1, 1}, {2, 0.5}, {3, 0.3}}}});
  c.Add(NoiseBurst{.length = 0.1, .amplitude = 0.2, .decay = 25, .lowPassFrom = 700, .seed = 121});
  return Finish(c.Samples(), 0.6);
}

// Swapping the launcher's bubbles: a quick two-note blip, up.
std::vector<int16_t> Switch() {
  Canvas c(0.16);
  c.Add(Tone{.length = 0.065, .freqFrom = 660, .decay = 20, .partials = {{{1, 1}, {2, 0.2}}}});
  c.Add(Tone{.start = 0.06, .length = 0.095, .freqFrom = 990, .decay = 25, .partials = {{{1, 1}, {2, 0.2}}}});
  return Finish(c.Samples(), 0.5);
}

// Few shots left: two soft warning beeps.
std::vector<int16_t> FiveMoves() {
  Canvas c(0.55);
  for (const double start : {0.0, 0.25}) {
    c.Add(Tone{.start = start, .length = 0.2, .freqFrom = 698, .attack = 0.005, .decay = 3, .partials = kSoftSquare});
  }
  return Finish(c.Samples(), 0.4);
}

// A won level: a climbing major arpeggio landing on a held chord.
std::vector<int16_t> Win() {
  Canvas c(1.5);
  const int run[] = {72, 76, 79};  // C5 E5 G5
  for (int i = 0; i < 3; ++i) {
    c.Add(Tone{
        .start = 0.12 * i, .length = 0.3, .freqFrom = Midi(run[i]), .amplitude = 0.7, .decay = 6, .partials = kWarm});
  }
  c.Add(Tone{.start = 0.36, .length = 1.14, .freqFrom = Midi(84), .amplitude = 0.8, .decay = 2.5, .partials = kWarm});
  for (const int note : run) {
    c.Add(Tone{.start = 0.36,
               .length = 1.14,
               .freqFrom = Midi(note),
               .amplitude = 0.4,
               .attack = 0.01,
               .decay = 2.5,
               .partials = kWarm});
  }
  return Finish(c.Samples(), 0.7);
}

// The level's end screen: a struck chord of bells over a low warm note.
std::vector<int16_t> LevelComplete() {
  Canvas c(1.5);
  const int chord[] = {79, 84, 88, 91};  // G5 C6 E6 G6
  for (int i = 0; i < 4; ++i) {
    c.Add(Tone{.start = 0.08 * i,
               .length = 1.5 - 0.08 * i,
               .freqFrom = Midi(chord[i]),
               .amplitude = 0.5,
               .decay = 3,
               .partials = kBell});
  }
  c.Add(Tone{.length = 1.5, .freqFrom = Midi(48), .amplitude = 0.5, .attack = 0.1, .decay = 1.8, .partials = kWarm});
  return Finish(c.Samples(), 0.7);
}

// A star filling on the progress bar: a rising glint and three twinkles.
std::vector<int16_t> StarProgressBar() {
  Canvas c(0.45);
  c.Add(Tone{.length = 0.12, .freqFrom = 1568, .freqTo = 2093, .amplitude = 0.5, .decay = 10});
  const double twinkles[] = {3136, 3520, 4186};
  for (int i = 0; i < 3; ++i) {
    c.Add(Tone{.start = 0.1 + 0.06 * i,
               .length = 0.25,
               .freqFrom = twinkles[i],
               .amplitude = 0.35,
               .decay = 18,
               .partials = kBell});
  }
  c.Add(NoiseBurst{.length = 0.3,
                   .amplitude = 0.1,
                   .attack = 0.02,
                   .decay = 10,
                   .lowPassFrom = 14000,
                   .highPass = 6000,
                   .seed = 131});
  return Finish(c.Samples(), 0.5);
}

// A goal reached: three rising chime notes of a bright chord.
std::vector<int16_t> ReachedGoal() {
  Canvas c(0.8);
  const int notes[] = {76, 80, 83};  // E5 G#5 B5
  for (int i = 0; i < 3; ++i) {
    c.Add(Tone{.start = 0.12 * i,
               .length = 0.8 - 0.12 * i,
               .freqFrom = Midi(notes[i]),
               .amplitude = 0.6,
               .decay = 5,
               .partials = {{{1, 1}, {2, 0.3}, {3, 0.1}}}});
  }
  return Finish(c.Samples(), 0.65);
}

// Coins: the classic two quick high notes of a coin, bright and squarish.
std::vector<int16_t> CoinsPopButton() {
  Canvas c(0.4);
  c.Add(Tone{.length = 0.075, .freqFrom = Midi(83), .amplitude = 0.7, .partials = kSoftSquare});
  c.Add(
      Tone{.start = 0.07, .length = 0.33, .freqFrom = Midi(88), .amplitude = 0.7, .decay = 8, .partials = kSoftSquare});
  return Finish(c.Samples(), 0.55);
}

// A button: a short soft click.
std::vector<int16_t> Button() {
  Canvas c(0.07);
  c.Add(Tone{.length = 0.065,
             .freqFrom = 1100,
             .freqTo = 800,
             .attack = 0.001,
             .decay = 60,
             .partials = {{{1, 1}, {2, 0.2}}}});
  c.Add(NoiseBurst{.length = 0.012, .amplitude = 0.4, .decay = 200, .lowPassFrom = 4000, .seed = 141});
  return Finish(c.Samples(), 0.5);
}

struct Recipe {
  std::string_view name;
  std::vector<int16_t> (*make)();
};

constexpr Recipe kRecipes[] = {
    {"Bubble", Bubble},
    {"Explode", Explode},
    {"Bomb", Bomb},
    {"BombHorizontal", BombHorizontal},
    {"BigBomb", BigBomb},
    {"Windmill", Windmill},
    {"Missile", Missile},
    {"Stone", Stone},
    {"Void", Void},
    {"Leaf", Leaf},
    {"Ice", Ice},
    {"Cloud", Cloud},
    {"Sticky", Sticky},
    {"Switch", Switch},
    {"5Move", FiveMoves},
    {"Win", Win},
    {"LevelComplete", LevelComplete},
    {"StarProgressBar", StarProgressBar},
    {"ReachedGoal", ReachedGoal},
    {"CoinsPopButton", CoinsPopButton},
    {"Button", Button},
};

// ---- The music -------------------------------------------------------------------------------------------------

// Four bars of soft chords (C, A minor, F, G), each with a slow pad and a plucked arpeggio. The voices are
// rendered into a canvas longer than the loop and whatever rings past the loop's end is folded onto its start,
// so the loop runs into itself without a seam.
std::vector<int16_t> Music() {
  constexpr double kBar = 1.6;
  constexpr double kStep = kBar / 8.0;
  constexpr double kTail = 1.2;
  constexpr int kChords[4][4] = {{48, 60, 64, 67}, {45, 60, 64, 69}, {41, 60, 65, 69}, {43, 59, 62, 67}};
  constexpr int kPattern[8] = {1, 2, 3, 2, 1, 2, 3, 2};
  const double loop = kBar * 4;
  Canvas c(loop + kTail);
  for (int bar = 0; bar < 4; ++bar) {
    const double barStart = bar * kBar;
    const int* chord = kChords[bar];
    c.Add(Tone{.start = barStart,
               .length = kBar + 0.5,
               .freqFrom = Midi(chord[0]),
               .amplitude = 0.35,
               .attack = 0.35,
               .decay = 0.9,
               .partials = kWarm});
    c.Add(Tone{.start = barStart,
               .length = kBar + 0.5,
               .freqFrom = Midi(chord[0] + 7),
               .amplitude = 0.18,
               .attack = 0.4,
               .decay = 0.9,
               .vibratoHz = 4.5,
               .vibratoDepth = 0.002});
    for (int step = 0; step < 8; ++step) {
      const int note = chord[kPattern[step]] + (step >= 4 && kPattern[step] == 3 ? 12 : 0);
      c.Add(Tone{.start = barStart + step * kStep,
                 .length = 0.9,
                 .freqFrom = Midi(note),
                 .amplitude = 0.22,
                 .attack = 0.008,
                 .decay = 4.0,
                 .partials = {{{1, 1}, {2, 0.15}}}});
    }
  }
  std::vector<float>& samples = c.Samples();
  const size_t loopSamples = ToSamples(loop);
  for (size_t i = loopSamples; i < samples.size(); ++i) samples[i - loopSamples] += samples[i];
  samples.resize(loopSamples);
  return Finish(samples, 0.22, false);
}

}  // namespace

std::vector<std::string> GameClipNames() {
  std::vector<std::string> names;
  names.reserve(std::size(kRecipes));
  for (const Recipe& recipe : kRecipes) names.emplace_back(recipe.name);
  return names;
}

std::vector<int16_t> SynthesizeClip(std::string_view name) {
  for (const Recipe& recipe : kRecipes) {
    if (recipe.name == name) return recipe.make();
  }
  return {};
}

std::vector<int16_t> SynthesizeMusic() { return Music(); }

void LoadGameSounds(engine::sdl::AudioDevice& device) {
  for (const Recipe& recipe : kRecipes) device.AddClip(std::string(recipe.name), recipe.make());
  device.SetMusic(SynthesizeMusic());
}

}  // namespace app
