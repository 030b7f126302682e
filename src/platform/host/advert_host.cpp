/*
 * Plays the host's side of the advert calls as a small state machine driven by frames. A request
 * is parsed, checked and routed by type; its handler updates the loaded and shown flags and queues
 * an answer with a frame countdown. OnFrame ages the queue, applies the state changes of the
 * answers that are due and then sends them as JSON. What the player does in a presenter comes back
 * through callbacks that join the same queue, guarded by a life token and by show and banner
 * numbers so that late ones have no effect.
 */
#include "platform/host/advert_host.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/core/log.h"
#include "platform/host/host_class_paths.h"

namespace engine::host {
namespace {

// The result codes this host answers with (the game's list of them is the bridge's).
constexpr std::int32_t kBannerShown = 10;
constexpr std::int32_t kBannerClicked = 11;
constexpr std::int32_t kBannerClosed = 14;
constexpr std::int32_t kInterstitialShown = 20;
constexpr std::int32_t kInterstitialRenderFail = 22;
constexpr std::int32_t kInterstitialDismissed = 23;
constexpr std::int32_t kInterstitialPreloaded = 25;
constexpr std::int32_t kVideoError = 33;
constexpr std::int32_t kVideoSkipped = 34;
constexpr std::int32_t kVideoComplete = 35;
constexpr std::int32_t kVideoLoaded = 36;

// These texts are matched against the request's adType and also sent back as the data field of the
// answer.
constexpr const char* kRewardVideo = "rewardVideo";
constexpr const char* kInterstitial = "interstitial";
constexpr const char* kBanner = "banner";

// A short, quoted piece of a request for a debug line.
std::string RequestExcerpt(std::string_view text) {
  constexpr std::size_t kShown = 80;
  std::string quoted(1, '"');
  quoted.append(text.substr(0, kShown));
  quoted.append(text.size() > kShown ? "...\"" : "\"");
  return quoted;
}

void IgnoreRequest(std::string_view why, std::string_view infoJson) {
  std::string line = "host: showAd ignored (";
  line.append(why).append("): ").append(RequestExcerpt(infoJson));
  Log::Debug(line);
}

}  // namespace

// The delays go through the setters so that values below 1 are raised to 1 here too.
AdvertHost::AdvertHost(AdvertHostOptions options) : options_(options) {
  SetAnswerDelayFrames(options.answerDelayFrames);
  SetPreloadDelayFrames(options.preloadDelayFrames);
}

AdvertHost::~AdvertHost() {
  if (presenter_) presenter_->HideAll();
}

void AdvertHost::ShowAd(std::string_view infoJson) {
  // With exceptions turned off, malformed text gives a discarded value, which is not an object and
  // so fails the next test.
  const nlohmann::json info = nlohmann::json::parse(infoJson, nullptr, false);
  if (!info.is_object()) return IgnoreRequest("not a JSON object", infoJson);
  const auto type = info.find("adType");
  const auto extra = info.find("extra");
  if (type == info.end() || !type->is_string()) return IgnoreRequest("no adType text", infoJson);
  if (extra == info.end() || !extra->is_string()) return IgnoreRequest("no extra text", infoJson);
  // References into the parsed object, which must outlive the handler calls below because they
  // receive views of these strings.
  const std::string& typeText = type->get_ref<const std::string&>();
  const std::string& extraText = extra->get_ref<const std::string&>();
  // Checked as a pair, since the second extra differs by type: "1" shows a video or an
  // interstitial, but "2" closes a banner. The handlers rely on this and test only for "0".
  const bool known = (typeText == kRewardVideo || typeText == kInterstitial) ? (extraText == "0" || extraText == "1")
                     : typeText == kBanner                                   ? (extraText == "0" || extraText == "2")
                                                                             : false;
  if (!known) return IgnoreRequest("unknown adType or extra", infoJson);
  if (typeText == kRewardVideo) return Rewarded(extraText);
  if (typeText == kInterstitial) return Interstitial(extraText);
  Banner(extraText);
}

void AdvertHost::Rewarded(std::string_view extra) {
  const int answer = options_.answerDelayFrames;
  if (extra == "0") {
    if (videoLoaded_) return Queue(answer, kVideoLoaded, "the rewarded video is loaded", kRewardVideo);
    // The first request's answer is still in the queue and will serve this one as well.
    if (videoLoading_) return;
    videoLoading_ = true;
    return Queue(options_.preloadDelayFrames, kVideoLoaded, "the rewarded video is loaded", kRewardVideo,
                 Effect::VideoLoaded);
  }
  if (!videoLoaded_) return Queue(answer, kVideoError, "no rewarded video is loaded", kRewardVideo);
  if (shown_ != Shown::None) return Queue(answer, kVideoError, "another advert is being shown", kRewardVideo);
  // The loaded video is used up and the slot taken before the presenter is called, so the state is
  // already that of a running show when a callback arrives.
  videoLoaded_ = false;
  shown_ = Shown::Video;
  const std::uint64_t show = ++show_;
  if (videoAnswer_) {
    Queue(answer, *videoAnswer_, "the scripted answer to a rewarded video", kRewardVideo, Effect::EndShown);
    // Queue leaves the show number at 0, so it is stamped on the entry just added; nothing may be
    // queued in between. Without it the end effect would not match this show and the slot would
    // stay taken.
    pending_.back().show = show;
    return;
  }
  // The callback holds a bare this pointer, so it must test the token before it touches any
  // member.
  const std::weak_ptr<const int> life = life_;
  shownByPresenter_ = presenter_ && presenter_->ShowVideo([this, life, show](VideoEnd end) {
    if (life.expired()) return;
    if (end == VideoEnd::Skipped) {
      EndShown(show, kVideoSkipped, "the rewarded video was skipped");
    } else {
      EndShown(show, kVideoComplete, "the rewarded video was watched to its end");
    }
  });
  // With a presenter the end comes only from its callback. Without one, or when it returns false,
  // the timed answer below ends the show.
  if (shownByPresenter_) return;
  Queue(answer, kVideoComplete, "the rewarded video was watched to its end", kRewardVideo, Effect::EndShown);
  pending_.back().show = show;
}

void AdvertHost::Interstitial(std::string_view extra) {
  const int answer = options_.answerDelayFrames;
  if (extra == "0") {
    if (interstitialLoaded_) return Queue(answer, kInterstitialPreloaded, "the interstitial is loaded", kInterstitial);
    if (interstitialLoading_) return;
    interstitialLoading_ = true;
    return Queue(options_.preloadDelayFrames, kInterstitialPreloaded, "the interstitial is loaded", kInterstitial,
                 Effect::InterstitialLoaded);
  }
  if (!interstitialLoaded_) return Queue(answer, kInterstitialRenderFail, "no interstitial is loaded", kInterstitial);
  if (shown_ != Shown::None) {
    return Queue(answer, kInterstitialRenderFail, "another advert is being shown", kInterstitial);
  }
  interstitialLoaded_ = false;
  shown_ = Shown::Interstitial;
  const std::uint64_t show = ++show_;
  if (interstitialAnswer_) {
    Queue(answer, kInterstitialShown, "the interstitial is shown", kInterstitial);
    // Twice the delay keeps the end after the shown answer: with a delay of 3, code 20 goes out on
    // the third frame and this one on the sixth.
    Queue(2 * answer, *interstitialAnswer_, "the scripted answer to an interstitial", kInterstitial, Effect::EndShown);
    pending_.back().show = show;
    return;
  }
  const std::weak_ptr<const int> life = life_;
  shownByPresenter_ = presenter_ && presenter_->ShowInterstitial([this, life, show] {
    if (!life.expired()) EndShown(show, kInterstitialDismissed, "the interstitial was closed");
  });
  Queue(answer, kInterstitialShown, "the interstitial is shown", kInterstitial);
  if (shownByPresenter_) return;
  Queue(2 * answer, kInterstitialDismissed, "the interstitial was closed", kInterstitial, Effect::EndShown);
  pending_.back().show = show;
}

void AdvertHost::Banner(std::string_view extra) {
  const int answer = options_.answerDelayFrames;
  if (extra == "0") {
    // A repeated request for a strip already up keeps its number, so click callbacks given out
    // earlier still count.
    if (!bannerShown_) ++banner_;
    bannerShown_ = true;
    if (presenter_) presenter_->ShowBanner(BannerClick());
    if (bannerAnswer_) return Queue(answer, *bannerAnswer_, "the scripted answer to the banner", kBanner);
    return Queue(answer, kBannerShown, "the banner is shown", kBanner);
  }
  if (bannerShown_) {
    bannerShown_ = false;
    // A new number makes older click callbacks stale. The first strip is number 1, closing it
    // makes 2 and the next strip is 3, so a late press from the first is ignored.
    ++banner_;
    if (presenter_) presenter_->HideBanner();
  }
  Queue(answer, kBannerClosed, "the banner is closed", kBanner);
}

void AdvertHost::SetShownAnswer(std::string_view adType, std::int32_t code) {
  if (adType == kRewardVideo) videoAnswer_ = code;
  if (adType == kInterstitial) interstitialAnswer_ = code;
  if (adType == kBanner) bannerAnswer_ = code;
}

std::function<void()> AdvertHost::BannerClick() {
  const std::weak_ptr<const int> life = life_;
  const std::uint64_t banner = banner_;
  return [this, life, banner] {
    // The token is tested first because the other two tests read members of a host that may be
    // gone.
    if (life.expired() || !bannerShown_ || banner != banner_) return;
    Queue(options_.answerDelayFrames, kBannerClicked, "the banner was pressed", kBanner);
  };
}

void AdvertHost::EndShown(std::uint64_t show, std::int32_t code, std::string msg) {
  // Drops an end that belongs to an earlier show, and a second end of the current one.
  if (show != show_ || shown_ == Shown::None) return;
  const char* data = shown_ == Shown::Video ? kRewardVideo : kInterstitial;
  // The slot is free at once, before the answer goes out, so another loaded advert can be shown in
  // the meantime. A show without a presenter keeps the slot until its answer is due.
  shown_ = Shown::None;
  shownByPresenter_ = false;
  Queue(options_.answerDelayFrames, code, std::move(msg), data);
}

void AdvertHost::Queue(int frames, std::int32_t code, std::string msg, const char* data, Effect effect) {
  pending_.push_back({frames, code, std::move(msg), data, effect, 0});
}

void AdvertHost::OnFrame() {
  // Every entry is counted down before any is sent, so an answer queued by the sink during this
  // frame first counts on the next one.
  for (Pending& answer : pending_) --answer.framesLeft;
  // The stable partition keeps the order of queueing among the answers due and among those left
  // waiting.
  const auto firstLater = std::stable_partition(pending_.begin(), pending_.end(),
                                                [](const Pending& answer) { return answer.framesLeft <= 0; });
  std::vector<Pending> due(std::make_move_iterator(pending_.begin()), std::make_move_iterator(firstLater));
  pending_.erase(pending_.begin(), firstLater);
  // All effects come before the first answer is sent, so a handler that reacts to "loaded" by
  // asking for the show finds the advert loaded.
  for (const Pending& answer : due) {
    switch (answer.effect) {
      case Effect::VideoLoaded:
        videoLoading_ = false;
        videoLoaded_ = true;
        break;
      case Effect::InterstitialLoaded:
        interstitialLoading_ = false;
        interstitialLoaded_ = true;
        break;
      case Effect::EndShown:
        // The number is compared so that an end left over from an older show cannot close a newer
        // one.
        if (answer.show == show_) shown_ = Shown::None;
        break;
      case Effect::None: break;
    }
  }
  // The sink may call the host again (a handler asking for the next video): it works on what is left.
  const AnswerSink sink = sink_;
  // Both the batch and the sink are local copies, so a handler may queue answers or set another
  // sink without disturbing this loop.
  for (const Pending& answer : due) {
    const std::string json =
        nlohmann::ordered_json{{"code", answer.code}, {"msg", answer.msg}, {"data", answer.data}}.dump();
    std::string line = "host: advert answer ";
    line.append(json);
    Log::Debug(line);
    if (sink) sink(kAdsReceiver, json);
  }
}

void AdvertHost::SetAnswerSink(AnswerSink sink) { sink_ = std::move(sink); }

void AdvertHost::SetPresenter(AdvertPresenter* presenter) {
  if (presenter == presenter_) return;
  // The new presenter is in place before the old one is told to hide, so the host no longer refers
  // to the old one from here on.
  AdvertPresenter* previous = std::exchange(presenter_, presenter);
  if (previous) previous->HideAll();
  // A show the host times itself already has its end in the queue and must not be ended twice.
  if (shown_ != Shown::None && shownByPresenter_) {
    // The player can no longer end it: it ends as if they had left it.
    if (shown_ == Shown::Video) {
      EndShown(show_, kVideoSkipped, "the rewarded video was taken away");
    } else {
      EndShown(show_, kInterstitialDismissed, "the interstitial was taken away");
    }
  }
  // The banner flag survives a spell with no presenter, so the strip returns when one is set
  // again. No answer is queued, as the game made no request.
  if (bannerShown_ && presenter_) presenter_->ShowBanner(BannerClick());
}

// The countdown is copied into each entry when it is queued, so a new delay leaves the waiting
// answers as they are.
void AdvertHost::SetAnswerDelayFrames(int frames) { options_.answerDelayFrames = std::max(1, frames); }

void AdvertHost::SetPreloadDelayFrames(int frames) { options_.preloadDelayFrames = std::max(1, frames); }

}  // namespace engine::host
