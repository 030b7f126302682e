#pragma once
// The host's result codes of advert answers (NimboADSResult.code).

#include <cstdint>

namespace Nimbo {

class AdsCode {
 public:
  static constexpr std::int32_t RESULT_CODE_AdsInitSuccess = 0;
  static constexpr std::int32_t RESULT_CODE_AdsInitFail = 1;
  static constexpr std::int32_t RESULT_CODE_AdsShown = 2;
  static constexpr std::int32_t RESULT_CODE_kAdsDismissed = 3;
  static constexpr std::int32_t RESULT_CODE_PointsSpendSucceed = 4;
  static constexpr std::int32_t RESULT_CODE_PointsSpendFailed = 5;
  static constexpr std::int32_t RESULT_CODE_NetworkError = 6;
  static constexpr std::int32_t RESULT_CODE_UnknownError = 7;
  static constexpr std::int32_t RESULT_CODE_AdsClicked = 8;
  static constexpr std::int32_t RESULT_CODE_AdsRenderFail = 9;
  static constexpr std::int32_t RESULT_CODE_BANNER_AdsShown = 10;
  static constexpr std::int32_t RESULT_CODE_BANNER_AdsClicked = 11;
  static constexpr std::int32_t RESULT_CODE_BANNER_AdsRenderFail = 12;
  static constexpr std::int32_t RESULT_CODE_BANNER_AdsPerloadSuccessful = 13;
  static constexpr std::int32_t RESULT_CODE_BANNER_AdsClosed = 14;
  static constexpr std::int32_t RESULT_CODE_INTERACTION_AdsShown = 20;
  static constexpr std::int32_t RESULT_CODE_INTERACTION_AdsClicked = 21;
  static constexpr std::int32_t RESULT_CODE_INTERACTION_AdsRenderFail = 22;
  static constexpr std::int32_t RESULT_CODE_INTERACTION_AdsDismissed = 23;
  static constexpr std::int32_t RESULT_CODE_INTERACTION_AdsPreLoadSuccessful = 25;
  static constexpr std::int32_t RESULT_CODE_REWARDVIDEO_AdsShown = 30;
  static constexpr std::int32_t RESULT_CODE_REWARDVIDEO_AdsClicked = 31;
  static constexpr std::int32_t RESULT_CODE_REWARDVIDEO_AdsDismissed = 32;
  static constexpr std::int32_t RESULT_CODE_REWARDVIDEO_AdsError = 33;
  static constexpr std::int32_t RESULT_CODE_REWARDVIDEO_AdsSkipped = 34;
  static constexpr std::int32_t RESULT_CODE_REWARDVIDEO_AdsComplete = 35;
  static constexpr std::int32_t RESULT_CODE_REWARDVIDEO_AdsLoaded = 36;
  static constexpr std::int32_t RESULT_CODE_FULLSCREENVIDEO_AdsShown = 40;
  static constexpr std::int32_t RESULT_CODE_FULLSCREENVIDEO_AdsClicked = 41;
  static constexpr std::int32_t RESULT_CODE_FULLSCREENVIDEO_AdsDismissed = 42;
  static constexpr std::int32_t RESULT_CODE_FULLSCREENVIDEO_AdsError = 43;
  static constexpr std::int32_t RESULT_CODE_FULLSCREENVIDEO_AdsSkipped = 44;
  static constexpr std::int32_t RESULT_CODE_FULLSCREENVIDEO_AdsComplete = 45;
  static constexpr std::int32_t RESULT_CODE_SPLASH_AdsShown = 50;
  static constexpr std::int32_t RESULT_CODE_SPLASH_AdsClicked = 51;
  static constexpr std::int32_t RESULT_CODE_SPLASH_AdsSkip = 52;
  static constexpr std::int32_t RESULT_CODE_SPLASH_AdsError = 53;
  static constexpr std::int32_t RESULT_CODE_SPLASH_AdsTimeout = 54;
  static constexpr std::int32_t RESULT_CODE_SPLASH_NoAds = 55;
  static constexpr std::int32_t RESULT_CODE_SPLASH_AdsTimeOver = 56;
};

}  // namespace Nimbo
