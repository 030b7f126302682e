#pragma once
// The call interface into the host: the game calls a host class's static method by class path and method name
// with its arguments (texts and flags) and gets a text, a flag or nothing back. The host answers later, by handing
// (receiver method name, JSON text) to the answer sink the game installs; the game's receiver queues it and
// handles it on the main thread.
//
// One host is installed for the process (the desktop host, a test's host, or none). A class the host does not
// know, or a call that fails, is logged once per class and method (a warning) and yields its empty value: "" for a
// text, false for a flag. Nothing here throws.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::host {

// One argument of a host call.
using HostArg = std::variant<std::string, bool>;
// What a host method answers: nothing, a text or a flag.
using HostValue = std::variant<std::monostate, std::string, bool>;
// Where the host's answers go: the receiver method's name ("java_MivoOAuthMessage", ...) and the JSON text.
using AnswerSink = std::function<void(std::string_view receiverMethod, std::string_view json)>;

// A host as the game reaches it.
class HostSdk {
 public:
  virtual ~HostSdk() = default;
  // Whether the host has a class of this path.
  virtual bool HasClass(std::string_view classPath) const = 0;
  // Calls a static method; nullopt when the call fails (no such method, bad arguments, the host's own error).
  virtual std::optional<HostValue> CallStatic(std::string_view classPath, std::string_view method,
                                              std::span<const HostArg> args) = 0;
  // Where later answers go; an empty sink drops them.
  virtual void SetAnswerSink(AnswerSink sink) = 0;
  // Runs once per frame on the main thread: a host that answers after some frames counts them here.
  virtual void OnFrame() {}
};

// Installs the process's host (nullptr: none, so every class is missing) and returns the previous one. The
// installed answer sink is handed to the new host.
std::shared_ptr<HostSdk> InstallHost(std::shared_ptr<HostSdk> host);
// Counts the hosts installed so far (a new host, or none, counts one more): what the game knows of a host's state
// (a loaded advert, a request on its way) belongs to the host of one count.
std::uint64_t HostGeneration();
// Installs the game's answer sink (kept across host changes).
void InstallAnswerSink(AnswerSink sink);
// Runs the installed host's frame step.
void HostFrame();

// A host class found by path ("com.tarnwell.mivo.bridge.AdsBridgeHelper"); nullopt when the host has none (logged
// once per path).
struct HostClass {
  std::string path;
};
std::optional<HostClass> FindClass(std::string_view classPath);

// The typed calls. Each logs a failure once per class and method and then yields its empty value.
void CallVoid(const HostClass& hostClass, std::string_view method, std::span<const HostArg> args = {});
std::string CallText(const HostClass& hostClass, std::string_view method, std::span<const HostArg> args = {});
bool CallBool(const HostClass& hostClass, std::string_view method, std::span<const HostArg> args = {});

}  // namespace engine::host
