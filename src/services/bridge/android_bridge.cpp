#include "services/bridge/android_bridge.h"

#include <array>
#include <mutex>

#include "platform/host/host_class_paths.h"

namespace {

using engine::host::HostArg;
using engine::host::HostClass;

// A host class handle looked up on first use and kept once found. A class the host did not have is looked up again
// at the next call (the miss is logged once by the call interface), so a host installed later is still reached.
class KeptClass {
 public:
  explicit KeptClass(const char* path) : path_(path) {}
  std::optional<HostClass> Get() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!handle_) handle_ = Mivo::AndroidBridgeHelper::CreateJavaClass(path_);
    return handle_;
  }

 private:
  const char* path_;
  std::mutex mutex_;
  std::optional<HostClass> handle_;
};

KeptClass& AdsClass() {
  static KeptClass kept(engine::host::kAdsClass);
  return kept;
}
KeptClass& AnalyticsClass() {
  static KeptClass kept(engine::host::kAnalyticsClass);
  return kept;
}
KeptClass& OAuthClass() {
  static KeptClass kept(engine::host::kOAuthClass);
  return kept;
}
KeptClass& UserClass() {
  static KeptClass kept(engine::host::kUserClass);
  return kept;
}
KeptClass& IAPClass() {
  static KeptClass kept(engine::host::kIAPClass);
  return kept;
}
KeptClass& RemoteClass() {
  static KeptClass kept(engine::host::kRemoteClass);
  return kept;
}
KeptClass& PushClass() {
  static KeptClass kept(engine::host::kPushClass);
  return kept;
}
KeptClass& CustomerClass() {
  static KeptClass kept(engine::host::kCustomerClass);
  return kept;
}

void CallWithText(KeptClass& hostClass, const char* method, std::string text) {
  const std::array<HostArg, 1> args = {HostArg(std::move(text))};
  Mivo::AndroidBridgeHelper::SafaCallStatic(hostClass.Get(), method, args);
}

}  // namespace

namespace Mivo {

std::optional<HostClass> AndroidBridgeHelper::CreateJavaClass(std::string_view javaPath) {
  return engine::host::FindClass(javaPath);
}

void AndroidBridgeHelper::SafaCallStatic(const std::optional<HostClass>& handle, std::string_view methodName,
                                         std::span<const HostArg> args) {
  if (handle) engine::host::CallVoid(*handle, methodName, args);
}

std::string AndroidBridgeHelper::SafaCallStaticText(const std::optional<HostClass>& handle, std::string_view methodName,
                                                    std::span<const HostArg> args) {
  return handle ? engine::host::CallText(*handle, methodName, args) : "";
}

bool AndroidBridgeHelper::SafaCallStaticBool(const std::optional<HostClass>& handle, std::string_view methodName,
                                             std::span<const HostArg> args) {
  return handle && engine::host::CallBool(*handle, methodName, args);
}

void IAPAndroidBridge::DoPay(const MivoPayInfo& info) { CallWithText(IAPClass(), "doPay", ToJson(info)); }

void IAPAndroidBridge::IAPInstance() {
  static std::once_flag once;
  std::call_once(once, [] { AndroidBridgeHelper::SafaCallStatic(IAPClass().Get(), "getIAPInstance"); });
}

void OAuthAndroidBridge::DoLogin(bool isAutoLogin) {
  const std::array<HostArg, 1> args = {HostArg(isAutoLogin)};
  AndroidBridgeHelper::SafaCallStatic(OAuthClass().Get(), "doLogin", args);
}

void OAuthAndroidBridge::DoQuickLogin() { AndroidBridgeHelper::SafaCallStatic(OAuthClass().Get(), "doQuickLogin"); }

void OAuthAndroidBridge::DoChannelQuickLogin(const std::string& channel) {
  CallWithText(OAuthClass(), "doQuickLogin", channel);
}

void OAuthAndroidBridge::RefreshOAuthToken(const std::string& userId) {
  CallWithText(OAuthClass(), "refreshOAuthToken", userId);
}

std::string OAuthAndroidBridge::GetDeviceId() {
  return AndroidBridgeHelper::SafaCallStaticText(OAuthClass().Get(), "getDeviceId");
}

void OAuthAndroidBridge::SetSPM(const std::string& spm) { CallWithText(OAuthClass(), "setSPM", spm); }

void OAuthAndroidBridge::OAuthInstance() {
  static std::once_flag once;
  std::call_once(once, [] { AndroidBridgeHelper::SafaCallStatic(OAuthClass().Get(), "getOAuthInstance"); });
}

}  // namespace Mivo

namespace Nimbo {

void NimboAndroidBridge::ShowAd(const NimboADSInfo& info) { CallWithText(AdsClass(), "showAd", ToJson(info)); }

void NimboAndroidBridge::LogEvent(const NimboLogEventInfo& info) {
  CallWithText(AnalyticsClass(), "logEvent", ToJson(info));
}

void NimboAndroidBridge::SetSharedProperties(const NimboLogEventInfo& info) {
  CallWithText(AnalyticsClass(), "setSharedProperties", ToJson(info));
}

void NimboAndroidBridge::RemoteConfig(const NimboRemoteConfig& config) {
  CallWithText(RemoteClass(), "remoteConfig", ToJson(config));
}

std::string NimboAndroidBridge::getRemoteString(const std::string& key) {
  const std::array<HostArg, 1> args = {HostArg(key)};
  return Mivo::AndroidBridgeHelper::SafaCallStaticText(RemoteClass().Get(), "getString", args);
}

bool NimboAndroidBridge::getRemoteBoolean(const std::string& key) {
  const std::array<HostArg, 1> args = {HostArg(key)};
  return Mivo::AndroidBridgeHelper::SafaCallStaticBool(RemoteClass().Get(), "getBoolean", args);
}

void NimboAndroidBridge::Push(const std::string& message) { CallWithText(PushClass(), "push", message); }

void NimboAndroidBridge::CustomerService(const NimboCustomerService& service) {
  CallWithText(CustomerClass(), "customerService", ToJson(service));
}

void NimboAndroidBridge::gotoReview() { Mivo::AndroidBridgeHelper::SafaCallStatic(UserClass().Get(), "gotoReview"); }

void NimboAndroidBridge::sendEmail(const std::string& emailAdress, const std::string& subject,
                                   const std::string& body) {
  const std::array<HostArg, 3> args = {HostArg(emailAdress), HostArg(subject), HostArg(body)};
  Mivo::AndroidBridgeHelper::SafaCallStatic(UserClass().Get(), "sendEmail", args);
}

}  // namespace Nimbo
