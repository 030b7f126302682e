#pragma once
// What the progress store asks of the advertising manager for an interstitial between levels: add the weight to
// the pacing and show one when the pacing allows. The advertising manager implements it.

#include <functional>
#include <string_view>

namespace Popvale {

class InterstitialAds {
 public:
  virtual ~InterstitialAds() = default;
  // True when an interstitial was asked for; then onClose runs once the player dismisses it. The scene id and
  // name say where it was asked for.
  virtual bool ShowInterstitialAd(float addWeight, std::string_view sceneId, std::string_view sceneName,
                                  std::function<void()> onClose) = 0;
};

}  // namespace Popvale
