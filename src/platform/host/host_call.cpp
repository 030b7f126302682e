/*
 * Routes the game's calls to the one installed host and keeps what belongs to the process: the
 * host, the answer sink, the host count and the failures already logged. The typed calls go
 * through Call, which looks the host up anew, checks the class and turns a failure into nullopt
 * plus one warning. The connection's mutex covers only its fields; the host and the log are called
 * after it is released, so a host may call back in here.
 */
#include "platform/host/host_call.h"

#include <mutex>
#include <set>
#include <utility>

#include "platform/core/log.h"

namespace engine::host {
namespace {

struct Connection {
  std::mutex mutex;
  std::shared_ptr<HostSdk> host;
  std::uint64_t generation = 0;
  AnswerSink sink;
  std::set<std::string, std::less<>> reported;  // "class" or "class.method" already logged
};

Connection& TheConnection() {
  static Connection connection;
  return connection;
}

// The copied pointer keeps the host alive while the caller uses it, even if InstallHost replaces
// it meanwhile.
std::shared_ptr<HostSdk> CurrentHost() {
  Connection& connection = TheConnection();
  std::lock_guard<std::mutex> lock(connection.mutex);
  return connection.host;
}

// Logs the warning the first time `key` fails in this process.
void WarnOnce(const std::string& key, std::string_view what) {
  Connection& connection = TheConnection();
  {
    std::lock_guard<std::mutex> lock(connection.mutex);
    // Keys are not removed, so a failure once logged stays silent after another host is installed.
    if (!connection.reported.insert(key).second) return;
  }
  Log::Warning(std::string("host: ") + std::string(what));
}

// The call's answer, or nullopt after logging the failure once.
std::optional<HostValue> Call(const HostClass& hostClass, std::string_view method, std::span<const HostArg> args) {
  // A missing class and a failed call share this key, so a class and method pair is warned of once
  // for either reason.
  const std::string key = hostClass.path + "." + std::string(method);
  const std::shared_ptr<HostSdk> host = CurrentHost();
  if (!host || !host->HasClass(hostClass.path)) {
    WarnOnce(key, "no host class " + hostClass.path + " for " + std::string(method));
    return std::nullopt;
  }
  std::optional<HostValue> answer = host->CallStatic(hostClass.path, method, args);
  if (!answer) WarnOnce(key, "the call " + key + " failed");
  return answer;
}

}  // namespace

std::uint64_t HostGeneration() {
  Connection& connection = TheConnection();
  std::lock_guard<std::mutex> lock(connection.mutex);
  return connection.generation;
}

std::shared_ptr<HostSdk> InstallHost(std::shared_ptr<HostSdk> host) {
  Connection& connection = TheConnection();
  AnswerSink sink;
  std::shared_ptr<HostSdk> previous;
  {
    std::lock_guard<std::mutex> lock(connection.mutex);
    previous = std::exchange(connection.host, host);
    ++connection.generation;
    sink = connection.sink;
  }
  // Clearing before setting matters when the same host is installed again: the other way round it
  // would end without a sink.
  if (previous) previous->SetAnswerSink({});
  if (host) host->SetAnswerSink(std::move(sink));
  return previous;
}

void InstallAnswerSink(AnswerSink sink) {
  Connection& connection = TheConnection();
  std::shared_ptr<HostSdk> host;
  {
    std::lock_guard<std::mutex> lock(connection.mutex);
    connection.sink = sink;
    host = connection.host;
  }
  if (host) host->SetAnswerSink(std::move(sink));
}

void HostFrame() {
  if (const std::shared_ptr<HostSdk> host = CurrentHost()) host->OnFrame();
}

std::optional<HostClass> FindClass(std::string_view classPath) {
  const std::shared_ptr<HostSdk> host = CurrentHost();
  if (host && host->HasClass(classPath)) return HostClass{std::string(classPath)};
  WarnOnce(std::string(classPath), "no host class " + std::string(classPath));
  return std::nullopt;
}

void CallVoid(const HostClass& hostClass, std::string_view method, std::span<const HostArg> args) {
  Call(hostClass, method, args);
}

std::string CallText(const HostClass& hostClass, std::string_view method, std::span<const HostArg> args) {
  std::optional<HostValue> answer = Call(hostClass, method, args);
  if (answer) {
    // A call that worked but returned nothing or a flag also ends as "", without a warning.
    if (std::string* text = std::get_if<std::string>(&*answer)) return std::move(*text);
  }
  return "";
}

bool CallBool(const HostClass& hostClass, std::string_view method, std::span<const HostArg> args) {
  const std::optional<HostValue> answer = Call(hostClass, method, args);
  if (answer) {
    if (const bool* flag = std::get_if<bool>(&*answer)) return *flag;
  }
  return false;
}

}  // namespace engine::host
