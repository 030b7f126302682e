#pragma once
// Finds out what OpenGL is on this machine without loading it into the game's process: a short-lived copy of
// the program (started with the hidden command kGlProbeCommand) opens a hidden GL window, prints GL_RENDERER and
// exits, taking the GL libraries and their threads with it.
//
//   GlProbe probe = GlProbe::Start(gpu);   // at once, so the child works while the game starts
//   ...
//   std::optional<std::string> renderer = probe.Wait();
//
// Without a GPU device the probe starts nothing: GL can only be a software rasteriser there.

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace engine::sdl {

inline constexpr std::string_view kGlProbeCommand = "probe-gl";

// The child's side: prints GL_RENDERER on one line of stdout; 0 when it could, 1 when no GL context opens.
int PrintGlRenderer();

// Whether the machine has a GPU device node (/dev/dri/*, /dev/nvidia*).
bool HasGpuDevice();

class GlProbe {
 public:
  // Starts the child when `gpuDevice`; otherwise Wait() answers nullopt at once.
  static GlProbe Start(bool gpuDevice);
  GlProbe(GlProbe&& other) noexcept;
  GlProbe& operator=(GlProbe&&) = delete;
  GlProbe(const GlProbe&) = delete;
  ~GlProbe();

  // The child's GL_RENDERER; nullopt when it printed none, failed, or took longer than `timeoutMs` (then it is
  // ended).
  std::optional<std::string> Wait(int timeoutMs = 3000);

 private:
  GlProbe() = default;

  pid_t child_ = -1;
  int output_ = -1;
};

}  // namespace engine::sdl
