/*
 * Holds the event names as plain text constants, so that callers and the token table in
 * analy_helper.cpp can agree on the same spelling. The table repeats these texts as its own
 * literals, so changing one here without the other costs that event its token.
 */
#pragma once
// Named analytics events the game refers to by constant. In booster names "Windmill" is the rainbow booster and
// "BigBomb" the circle bomb.

namespace Popvale::AnalyConst {

inline constexpr const char* PopupStart = "popup_start";
inline constexpr const char* PopupEnd = "popup_end";
inline constexpr const char* BannerTap = "banner_tap";
// The three start names are not in the token table, so AnalyHelper sends them to "firebase" alone.
inline constexpr const char* GameStartNor = "Start_nor";
inline constexpr const char* GameStartVg = "Start_vg";
inline constexpr const char* GameStartVgm = "Start_vgm";
inline constexpr const char* VideoRevival = "video_revival";
inline constexpr const char* PropgainBigBomb = "propgain_BigBomb";
inline constexpr const char* PropgainWindmill = "propgain_Windmill";
inline constexpr const char* PropgainHorizontalBomb = "propgain_HorizontalBomb";
inline constexpr const char* PropgainMissile = "propgain_Missile";
inline constexpr const char* PropuseBigBomb = "propuse_BigBomb";
inline constexpr const char* PropuseWindmill = "propuse_Windmill";
inline constexpr const char* PropuseHorizontalBomb = "propuse_HorizontalBomb";
inline constexpr const char* PropuseMissile = "propuse_Missile";
inline constexpr const char* VideoBigBomb = "video_BigBomb";
inline constexpr const char* VideoWindmill = "video_Windmill";
inline constexpr const char* VideoHorizontalBomb = "video_HorizontalBomb";
inline constexpr const char* VideoMissile = "video_Missile";
// The table spells this "video_Heath" too, and names are compared exactly.
inline constexpr const char* VideoHeath = "video_Heath";

}  // namespace Popvale::AnalyConst
