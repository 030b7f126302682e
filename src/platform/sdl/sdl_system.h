#pragma once
// SDL's video and event systems, started once for the life of the desktop program.
//
// Start() initialises SDL; on failure (no display, no usable video driver) it writes one error line naming the
// cause and returns nullptr, and the program should exit. Destroying the object shuts SDL down, so it must
// outlive every window.

#include <memory>

namespace engine::sdl {

class SdlSystem {
 public:
  static std::unique_ptr<SdlSystem> Start();
  SdlSystem(const SdlSystem&) = delete;
  SdlSystem& operator=(const SdlSystem&) = delete;
  ~SdlSystem();

 private:
  SdlSystem() = default;
};

}  // namespace engine::sdl
