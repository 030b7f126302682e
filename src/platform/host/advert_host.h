#pragma once
// The adverts of the desktop host: the "showAd" method of the advert class. It reads the game's request (a JSON
// object {"adType", "adId", "extra", "instanceid"}) and answers to the advert receiver with {"code", "msg",
// "data"} (data: the advert type), as a real host would:
//
//   adType        extra  answer
//   rewardVideo   "0"    36 (loaded) after PreloadDelayFrames; the video is then loaded
//                 "1"    loaded: it is shown and no longer loaded; with a presenter the player ends it (Skip: 34,
//                        close after the countdown: 35), without one 35 after AnswerDelayFrames
//                        none loaded: 33 after AnswerDelayFrames
//   interstitial  "0"    25 (pre-loaded) after PreloadDelayFrames; it is then loaded
//                 "1"    loaded: shown, no longer loaded: 20 after AnswerDelayFrames, then 23 when the player closes
//                        it (without a presenter: 23 another AnswerDelayFrames later)
//                        none loaded: 22 after AnswerDelayFrames
//   banner        "0"    the strip is shown (again, if it was), 10 after AnswerDelayFrames
//                 "2"    the strip is hidden (if it was shown), 14 after AnswerDelayFrames
//                 a press on the strip: 11 after AnswerDelayFrames
//
// An answer the player causes (Skip, a close, a banner press) also comes AnswerDelayFrames frames later, counted
// by OnFrame, so every answer arrives on a frame a test can name.
//
// A request for a load already on its way adds nothing (its answer comes once); one for an advert already loaded
// answers the loaded code again after AnswerDelayFrames.
//
// One full-window advert at a time: asking to show a video or an interstitial while one is up answers an error
// for the new one (33 for a video, 22 for an interstitial) after AnswerDelayFrames, keeps the one shown, and
// keeps the new one loaded. Without a presenter an advert counts as up until its last answer is given.
//
// The presenter (the overlay a window or a test draws) is set with SetPresenter and may change at any time. When
// the presenter goes away (another one, or none) while a full-window advert is up, the host ends it as the player
// would have left it: a video as skipped (34), an interstitial as dismissed (23), after AnswerDelayFrames, so the
// game never waits for an answer that cannot come. A shown banner is shown again by the next presenter.
//
// A scripted answer (SetShownAnswer) replaces what a show gives for that kind: a loaded video's show answers that
// code alone and a loaded interstitial's show 20 and then that code, each after AnswerDelayFrames and with nothing
// drawn; a banner request answers that code in place of 10 (the strip is still shown).
//
// A request that is not a JSON object, whose adType or extra is missing or not a text, or names a type or an extra
// the table does not have, gets one debug line and nothing else.
//
// Everything runs on the main thread (the game's calls, OnFrame and the presenter's callbacks).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/host_call.h"

namespace engine::host {

inline constexpr int kDefaultAdvertPreloadFrames = 30;

// How the player left a rewarded video.
enum class VideoEnd { Skipped, Completed };

// Draws the adverts. The host calls it; it calls back through the functions it was given, each at most once (a
// call after the host has moved on is ignored by the host).
class AdvertPresenter {
 public:
  virtual ~AdvertPresenter() = default;
  // Shows a rewarded video over everything; false when it cannot (the host then plays it without drawing).
  virtual bool ShowVideo(std::function<void(VideoEnd)> onEnd) = 0;
  // Shows an interstitial over everything; false when it cannot.
  virtual bool ShowInterstitial(std::function<void()> onClose) = 0;
  // Shows the banner strip (or keeps it shown, with this callback); onClick runs for each press on it.
  virtual void ShowBanner(std::function<void()> onClick) = 0;
  virtual void HideBanner() = 0;
  // Takes down whatever it shows, without calling back (the host answers for it).
  virtual void HideAll() = 0;
};

struct AdvertHostOptions {
  // Frames between a request and its answer, and between the player's action and its answer; at least 1.
  int answerDelayFrames = 1;
  // Frames between a pre-load request and the loaded answer; at least 1.
  int preloadDelayFrames = kDefaultAdvertPreloadFrames;
};

class AdvertHost {
 public:
  explicit AdvertHost(AdvertHostOptions options = {});
  // Takes down what the presenter shows.
  ~AdvertHost();
  AdvertHost(const AdvertHost&) = delete;
  AdvertHost& operator=(const AdvertHost&) = delete;

  // The "showAd" call with its one argument.
  void ShowAd(std::string_view infoJson);
  // Counts one frame and hands the answers that are due to the sink, in the order they were made.
  void OnFrame();
  void SetAnswerSink(AnswerSink sink);

  // nullptr: none (the adverts play without drawing). The presenter must stay alive until it is replaced.
  void SetPresenter(AdvertPresenter* presenter);
  AdvertPresenter* Presenter() const { return presenter_; }

  void SetAnswerDelayFrames(int frames);
  void SetPreloadDelayFrames(int frames);
  // The code a show of this kind ("rewardVideo", "interstitial", "banner") answers from now on; other kinds are
  // ignored.
  void SetShownAnswer(std::string_view adType, std::int32_t code);
  int AnswerDelayFrames() const { return options_.answerDelayFrames; }
  int PreloadDelayFrames() const { return options_.preloadDelayFrames; }

  bool VideoLoaded() const { return videoLoaded_; }
  bool InterstitialLoaded() const { return interstitialLoaded_; }
  // A video or an interstitial is up.
  bool FullWindowShown() const { return shown_ != Shown::None; }
  bool BannerShown() const { return bannerShown_; }
  int PendingAnswers() const { return int(pending_.size()); }
  // Expires when the host is destroyed (a presenter that outlives it checks it before detaching).
  std::weak_ptr<const int> LifeToken() const { return life_; }

 private:
  enum class Shown { None, Video, Interstitial };
  enum class Effect { None, VideoLoaded, InterstitialLoaded, EndShown };
  struct Pending {
    int framesLeft = 0;
    std::int32_t code = 0;
    std::string msg;
    std::string data;
    Effect effect = Effect::None;
    std::uint64_t show = 0;  // the show an EndShown effect ends
  };

  void Rewarded(std::string_view extra);
  void Interstitial(std::string_view extra);
  void Banner(std::string_view extra);
  void Queue(int frames, std::int32_t code, std::string msg, const char* data, Effect effect = Effect::None);
  // Ends the shown advert with this answer (once: a later end of the same show is ignored).
  void EndShown(std::uint64_t show, std::int32_t code, std::string msg);
  std::function<void()> BannerClick();

  AdvertHostOptions options_;
  std::optional<std::int32_t> videoAnswer_;
  std::optional<std::int32_t> interstitialAnswer_;
  std::optional<std::int32_t> bannerAnswer_;
  AnswerSink sink_;
  AdvertPresenter* presenter_ = nullptr;
  std::vector<Pending> pending_;
  bool videoLoading_ = false;
  bool videoLoaded_ = false;
  bool interstitialLoading_ = false;
  bool interstitialLoaded_ = false;
  bool bannerShown_ = false;
  Shown shown_ = Shown::None;
  bool shownByPresenter_ = false;
  // Numbers each full-window show, so a callback of a show that has ended is known.
  std::uint64_t show_ = 0;
  // Numbers each banner, for the same reason.
  std::uint64_t banner_ = 0;
  // The presenter's callbacks check it: a presenter may call back after the host is gone.
  std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

}  // namespace engine::host
