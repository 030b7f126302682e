/*
 * Holds the fixed strings that address calls to the host and the answers that come back, so the
 * code that sends, scripts or receives them shares one spelling.
 */
#pragma once
// The host classes the game calls, by class path.

namespace engine::host {

inline constexpr const char* kAdsClass = "com.tarnwell.mivo.bridge.AdsBridgeHelper";
inline constexpr const char* kAnalyticsClass = "com.tarnwell.mivo.bridge.AnalyticsBridgeHelper";
inline constexpr const char* kOAuthClass = "com.tarnwell.mivo.bridge.OAuthBridgeHelper";
inline constexpr const char* kUserClass = "com.tarnwell.mivo.bridge.UserBridgeHelper";
inline constexpr const char* kIAPClass = "com.tarnwell.mivo.bridge.IAPBridgeHelper";
inline constexpr const char* kRemoteClass = "com.tarnwell.mivo.bridge.RemoteBridgeHelper";
inline constexpr const char* kPushClass = "com.tarnwell.mivo.bridge.PushBridgeHelper";
inline constexpr const char* kCustomerClass = "com.tarnwell.mivo.bridge.CustomerBridgeHelper";

// The receiver methods the host's answers go to.
inline constexpr const char* kOAuthReceiver = "java_MivoOAuthMessage";
inline constexpr const char* kIAPReceiver = "java_MivoIAPMessage";
// This name begins with java_Nimbo while the other receivers begin with java_Mivo; receiver names
// are matched as whole strings, so keep the difference.
inline constexpr const char* kAdsReceiver = "java_NimboADSMessage";

}  // namespace engine::host
