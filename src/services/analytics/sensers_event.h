/*
 * SensersHelper passes constants from here as the event name, while the record type supplies the
 * properties. The text is what reaches the sender, so changing it renames the event for the
 * receiver, whereas renaming a constant affects the code alone.
 */
#pragma once
// The event names of the structured analytics events.

namespace Popvale::SensersEvent {

inline constexpr const char* EVT_SHOW = "Show";
inline constexpr const char* EVT_HIDE = "Hide";
inline constexpr const char* EVT_GAMESTART = "GameStart";
inline constexpr const char* EVT_GAMEEND = "GameEnd";
// Names and texts cross over: the EVT_AD constants hold Video texts, while the AD texts belong to
// the EVT_NAV constants below. EVT_ADSHOW sends "VideoShow" and EVT_NAVSHOW sends "ADShow".
inline constexpr const char* EVT_ADSHOW = "VideoShow";
inline constexpr const char* EVT_ADWATCH = "VideoWatch";
inline constexpr const char* EVT_ADCOMPLETE = "VideoComplete";
inline constexpr const char* EVT_NAVSHOW = "ADShow";
inline constexpr const char* EVT_NAVCLICK = "ADClick";
inline constexpr const char* EVT_NAVCOMPLETE = "ADComplete";
inline constexpr const char* EVT_SHARESHOW = "ShareShow";
inline constexpr const char* EVT_SHAREOPEN = "ShareOpen";
inline constexpr const char* EVT_SHARECOMPLETE = "ShareComplete";
inline constexpr const char* EVT_CUSTOM = "Custom";
inline constexpr const char* EVT_BUTTONCLICK = "ButtonClick";
inline constexpr const char* EVT_WINDOWSHOW = "WindowShow";
inline constexpr const char* EVT_TASKCHANGED = "TaskChanged";
inline constexpr const char* EVT_LAUNCHSTEP = "LaunchStep";
inline constexpr const char* EVT_GUIDESTEP = "GuideStep";
inline constexpr const char* EVT_LOADCOMPLETE = "LoadComplete";
inline constexpr const char* EVT_ABILITYCHANGED = "AbilityChanged";
inline constexpr const char* EVT_STATECHANGED = "StateChanged";
inline constexpr const char* EVT_TIMED = "Timed";
inline constexpr const char* EVT_ERROR = "Error";
// SensersHelper sends these four with OnAdShowOP, the record of EVT_ADSHOW, so the event name
// alone tells them apart.
inline constexpr const char* EVT_BANNERSHOW = "BannerShow";
inline constexpr const char* EVT_BANNERHIDE = "BannerHide";
inline constexpr const char* EVT_INTERSTITIALSHOW = "InterstitialShow";
inline constexpr const char* EVT_INTERSTITIALHIDE = "InterstitialHide";

}  // namespace Popvale::SensersEvent
