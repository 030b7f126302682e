#pragma once
// The thin wrappers that turn game calls into host calls. Each host class handle is looked up on first use and
// kept for the process; a missing class or a failed call is logged once by the call interface and yields "" or
// false.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/host/host_call.h"
#include "services/bridge/bridge_records.h"

namespace Mivo {

class AndroidBridgeHelper {
 public:
  // The host class of this path, or none (logged).
  static std::optional<engine::host::HostClass> CreateJavaClass(std::string_view javaPath);
  // Calls a static host method; a missing handle or a failure yields the empty value.
  static void SafaCallStatic(const std::optional<engine::host::HostClass>& handle, std::string_view methodName,
                             std::span<const engine::host::HostArg> args = {});
  static std::string SafaCallStaticText(const std::optional<engine::host::HostClass>& handle,
                                        std::string_view methodName, std::span<const engine::host::HostArg> args = {});
  static bool SafaCallStaticBool(const std::optional<engine::host::HostClass>& handle, std::string_view methodName,
                                 std::span<const engine::host::HostArg> args = {});
};

class IAPAndroidBridge {
 public:
  static void DoPay(const MivoPayInfo& info);
  // Asks the host for its purchase object once ("getIAPInstance").
  static void IAPInstance();
};

class OAuthAndroidBridge {
 public:
  static void DoLogin(bool isAutoLogin);
  static void DoQuickLogin();
  static void DoChannelQuickLogin(const std::string& channel);
  static void RefreshOAuthToken(const std::string& userId);
  static std::string GetDeviceId();
  static void SetSPM(const std::string& spm);
  // Asks the host for its login object once ("getOAuthInstance").
  static void OAuthInstance();
};

}  // namespace Mivo

namespace Nimbo {

class NimboAndroidBridge {
 public:
  static void ShowAd(const NimboADSInfo& info);
  static void LogEvent(const NimboLogEventInfo& info);
  static void SetSharedProperties(const NimboLogEventInfo& info);
  static void RemoteConfig(const NimboRemoteConfig& config);
  static std::string getRemoteString(const std::string& key);
  static bool getRemoteBoolean(const std::string& key);
  static void Push(const std::string& message);
  static void CustomerService(const NimboCustomerService& service);
  static void gotoReview();
  static void sendEmail(const std::string& emailAdress, const std::string& subject, const std::string& body);
};

}  // namespace Nimbo
