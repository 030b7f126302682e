#pragma once
// Frames per second as the F3 overlay shows it: frames counted over half-second windows of real time.

namespace app {

class FrameRateMeter {
 public:
  static constexpr double kWindowSeconds = 0.5;

  // One frame ended at `now` (real seconds since start-up).
  void Count(double now) {
    ++frames_;
    if (now - windowStart_ >= kWindowSeconds) {
      framesPerSecond_ = double(frames_) / (now - windowStart_);
      windowStart_ = now;
      frames_ = 0;
    }
  }
  // The rate over the last whole window; 0 before the first one ends.
  double FramesPerSecond() const { return framesPerSecond_; }

 private:
  double windowStart_ = 0.0;
  int frames_ = 0;
  double framesPerSecond_ = 0.0;
};

}  // namespace app
