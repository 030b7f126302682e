/*
 * Learns the GL renderer's name through a child process. Start runs this same executable with a
 * pipe as its stdout, PrintGlRenderer is the child's half, and Wait reads the pipe to its end and
 * reaps the child. A GlProbe owns the child's pid and the pipe's read end, with -1 meaning it
 * holds neither.
 */
#include "platform/sdl/gl_probe.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

extern char** environ;

namespace engine::sdl {

namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER
using GetString = const unsigned char* (*)(unsigned);

}  // namespace

int PrintGlRenderer() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  int status = 1;
  SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  const auto getString = context ? reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")) : nullptr;
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (name) {
    std::printf("%s\n", reinterpret_cast<const char*>(name));
    status = 0;
  }
  if (context) SDL_GL_DeleteContext(context);
  if (window) SDL_DestroyWindow(window);
  SDL_Quit();
  return status;
}

bool HasGpuDevice() {
  std::error_code error;
  if (std::filesystem::exists("/dev/nvidia0", error)) return true;
  // Given an error_code, a missing /dev/dri makes an end iterator instead of throwing, so the loop
  // is skipped.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("card") || name.starts_with("renderD")) return true;
  }
  return false;
}

GlProbe GlProbe::Start(bool gpuDevice) {
  GlProbe probe;
  if (!gpuDevice) return probe;
  int pipeEnds[2];
  // Close-on-exec keeps both original pipe ends out of the child. The copy that dup2 puts on its
  // stdout does not carry the flag, so that one survives.
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return probe;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const std::string command(kGlProbeCommand);
  char program[] = "popvale";
  char* argv[] = {program, const_cast<char*>(command.c_str()), nullptr};
  pid_t child = -1;
  if (posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv, environ) == 0) {
    probe.child_ = child;
    probe.output_ = pipeEnds[0];
  } else {
    close(pipeEnds[0]);
  }
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write end, or Wait would never see end of file after the child exits.
  close(pipeEnds[1]);
  return probe;
}

// The source is reset to -1 so that its destructor neither kills the child nor closes the pipe now
// owned here.
GlProbe::GlProbe(GlProbe&& other) noexcept : child_(other.child_), output_(other.output_) {
  other.child_ = -1;
  other.output_ = -1;
}

GlProbe::~GlProbe() {
  if (child_ > 0) {
    kill(child_, SIGKILL);
    // Reaps the killed child, which would otherwise stay behind as a zombie.
    waitpid(child_, nullptr, 0);
  }
  if (output_ >= 0) close(output_);
}

std::optional<std::string> GlProbe::Wait(int timeoutMs) {
  if (child_ <= 0) return std::nullopt;
  // The deadline is fixed once, so interrupted polls and partial reads do not extend it: with 3000
  // ms allowed and 1200 spent, the next poll waits at most 1800.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::string text;
  bool ended = false;
  while (!ended) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd ready = {output_, POLLIN, 0};
    const int polled = poll(&ready, 1, int(left.count()));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) break;
    char buffer[256];
    const ssize_t got = read(output_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) ended = true;
    if (got > 0) text.append(buffer, size_t(got));
  }
  // Without end of file the child may still be running, and the waitpid below would then block
  // past the timeout.
  if (!ended) kill(child_, SIGKILL);
  int status = 0;
  waitpid(child_, &status, 0);
  child_ = -1;
  close(output_);
  output_ = -1;
  // Text alone is not enough: output cut off by the timeout, or followed by a failing exit status,
  // is discarded.
  const bool succeeded = ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (!succeeded || text.empty()) return std::nullopt;
  return text;
}

}  // namespace engine::sdl
