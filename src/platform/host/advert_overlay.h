#pragma once
// The desktop's adverts, drawn with the UI toolkit over everything on a UI root, in the game's own art and words:
//
//   rewarded video  a full-window view: the game's title, "Popvale — a short advert", "Reward in" over a
//                   countdown of kVideoSeconds (5, 4, ... 1) and a bar running out, and a "Skip" button (the video
//                   ends as skipped). When the countdown ends, "Skip" goes, "Reward earned!" shows and a close
//                   button appears (the video ends as watched).
//   interstitial    a panel over a dimmed game with the game's title, a line about the game and a close button.
//   banner          a strip along the bottom with a line of text; a press on it is a banner click.
//
// The video and the interstitial are capturing top views of the root (ui_root.h): while one is up no press and no
// key reaches the game or any view under it. The banner is a plain top view: it takes the presses on itself only.
// The countdown runs on the root's frame time, which is unscaled (a paused game does not stop it) and, headless,
// exactly kVideoSeconds of fixed frames.
//
// The overlay presents the adverts of one AdvertHost: it makes itself the host's presenter when built and stops
// being it when destroyed. It may outlive its root's views (an engine destroyed first): it then leaves them alone.

#include <functional>
#include <memory>

#include "platform/host/advert_host.h"

namespace engine::ui {
class UiButton;
class UiObject;
class UiRoot;
}  // namespace engine::ui

namespace engine::host {

inline constexpr float kVideoSeconds = 5.0f;

class AdvertOverlay final : public AdvertPresenter {
 public:
  AdvertOverlay(ui::UiRoot& root, AdvertHost& host);
  ~AdvertOverlay() override;
  AdvertOverlay(const AdvertOverlay&) = delete;
  AdvertOverlay& operator=(const AdvertOverlay&) = delete;

  bool ShowVideo(std::function<void(VideoEnd)> onEnd) override;
  bool ShowInterstitial(std::function<void()> onClose) override;
  void ShowBanner(std::function<void()> onClick) override;
  void HideBanner() override;
  void HideAll() override;

  // The views shown, nullptr when none (their buttons: "skip", "close" in the video; "close" in the interstitial;
  // the banner view's "strip").
  ui::UiObject* VideoView() const;
  ui::UiObject* InterstitialView() const;
  ui::UiObject* BannerView() const;
  // The video's countdown has ended (its close button is shown).
  bool VideoDone() const { return videoDone_; }

 private:
  struct Shown {
    ui::UiObject* view = nullptr;
    std::weak_ptr<const int> life;
    ui::UiObject* Get() const { return view && !life.expired() ? view : nullptr; }
  };
  void Remove(Shown& shown);
  void EndVideo(VideoEnd end);
  void CloseInterstitial();
  void CountdownEnded();

  ui::UiRoot& root_;
  AdvertHost* host_;
  std::weak_ptr<const int> hostLife_;
  Shown video_;
  Shown interstitial_;
  Shown banner_;
  std::function<void(VideoEnd)> onVideoEnd_;
  std::function<void()> onInterstitialClose_;
  std::function<void()> onBannerClick_;
  bool videoDone_ = false;
};

}  // namespace engine::host
