/*
 * Builds the video, the interstitial and the banner as trees of UI objects on one UI root and
 * tells the caller's callbacks how they ended. Helpers make images, texts and buttons at design
 * coordinates; the Show methods combine them, store the callback and hand the finished view to the
 * root. The video and the interstitial exclude each other, while the banner is independent of
 * both. The root owns the views: the overlay keeps a pointer with a life token and looks at the
 * token before it reaches for a view again. Closing a full-window advert clears its state first
 * and calls back last.
 */
#include "platform/host/advert_overlay.h"

#include <string>
#include <utility>

#include "platform/ui/ui_button.h"
#include "platform/ui/ui_component.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_transition.h"

namespace engine::host {
namespace {

// "<prefix><number>" (written out so that g++ 12 does not warn about a literal + std::string).
std::string Numbered(std::string prefix, int number) {
  prefix.append(std::to_string(number));
  return prefix;
}

// Positions and sizes below are in this design space. In a window of another size the frame is
// only centred, not scaled.
constexpr Vec2 kOverlayDesign = {1080.0f, 1920.0f};
constexpr float kOverlayButtonSlice = 46.0f;
constexpr float kOverlayPanelSlice = 64.0f;
constexpr float kBannerHeight = 190.0f;
// The assertion below stops the build when kVideoSeconds changes without this count, because each
// digit's track lasts exactly one second.
constexpr int kCountdownDigits = 5;
static_assert(kVideoSeconds == float(kCountdownDigits), "one digit for each second of the countdown");

// The game's colours: the title's blue outline, the panels' brown lettering.
constexpr Color kTitleOutline = {0.106f, 0.247f, 0.604f, 1.0f};
constexpr Color kRibbonOutline = {0.478f, 0.055f, 0.165f, 1.0f};
constexpr Color kPanelLettering = {0.42f, 0.23f, 0.09f, 1.0f};
constexpr Color kBannerOutline = {0.55f, 0.2f, 0.04f, 1.0f};

// Callers fill this by position, as in {84.0f, white, outline, 5.0f}, so the order of the fields
// matters. Fields left out keep their defaults: no outline and no wrapping.
struct OverlayTextLook {
  float fontSize = 48.0f;
  Color color = Color::White();
  Color outline = Color::Clear();
  float outlineWidth = 0.0f;
  bool wrap = false;
};

// The parent owns the object from here on; the pointer returned is borrowed and lasts only as long
// as the child does. The downcast relies on AddChild giving back the object it was handed.
template <class T>
T* OverlayPlace(ui::UiObject& parent, std::unique_ptr<T> object, std::string name, Vec2 pos, Vec2 size) {
  object->SetName(std::move(name));
  object->SetPosition(pos);
  object->SetSize(size);
  return static_cast<T*>(parent.AddChild(std::move(object)));
}

ui::UiImage* OverlayImage(ui::UiObject& parent, std::string name, std::string sprite, Vec2 pos, Vec2 size,
                          float slice = 0.0f) {
  auto image = std::make_unique<ui::UiImage>();
  image->SetSprite(std::move(sprite));
  if (slice > 0.0f) image->SetSlice({slice, slice, slice, slice});
  // Decoration takes no touches, so a press on a button's art or title reaches the button itself.
  image->SetTouchable(false);
  return OverlayPlace(parent, std::move(image), std::move(name), pos, size);
}

ui::UiText* OverlayText(ui::UiObject& parent, std::string name, std::string text, Vec2 pos, Vec2 size,
                        const OverlayTextLook& look) {
  auto label = std::make_unique<ui::UiText>();
  ui::UiTextRun style;
  style.fontSize = look.fontSize;
  style.color = look.color;
  style.outline = look.outline;
  style.outlineWidth = look.outlineWidth;
  style.bold = true;
  style.wrap = look.wrap;
  style.align = ui::TextHAlign::Center;
  style.valign = ui::TextVAlign::Middle;
  label->SetStyle(style);
  label->SetText(std::move(text));
  label->SetTouchable(false);
  return OverlayPlace(parent, std::move(label), std::move(name), pos, size);
}

// A push button: its art (9-sliced when `slice` is set) and, when `title` is not empty, a centred title.
ui::UiButton* OverlayButton(ui::UiObject& parent, std::string name, std::string sprite, Vec2 pos, Vec2 size,
                            float slice, std::string title, const OverlayTextLook& look) {
  ui::UiButton* button = OverlayPlace(parent, std::make_unique<ui::UiButton>(), std::move(name), pos, size);
  // The art follows later resizes of the button, which the banner's strip needs; the title label
  // keeps the size given here.
  OverlayImage(*button, "bg", std::move(sprite), {0.0f, 0.0f}, size, slice)->SetRelations(ui::kRelateSize);
  if (!title.empty()) OverlayText(*button, "title", std::move(title), {0.0f, 0.0f}, size, look);
  return button;
}

// A view as large as the root that follows its size, with a backdrop, and a design-sized frame centred in it.
std::unique_ptr<ui::UiComponent> FullWindowView(ui::UiRoot& root, std::string name, std::string backdrop,
                                                ui::UiComponent*& frame) {
  auto view = std::make_unique<ui::UiComponent>();
  view->SetName(std::move(name));
  view->SetSize(kOverlayDesign);
  OverlayImage(*view, "bg", std::move(backdrop), {0.0f, 0.0f}, kOverlayDesign)->SetRelations(ui::kRelateSize);
  frame = OverlayPlace(*view, std::make_unique<ui::UiComponent>(), "frame", {0.0f, 0.0f}, kOverlayDesign);
  frame->SetRelations(ui::kRelateCenter);
  view->SetRelations(ui::kRelateSize);
  // This resize must come last: the children were placed and given their relations at design size,
  // and the change from that size to the root's is what stretches the backdrop and recentres the
  // frame.
  view->SetSize(root.Size());
  return view;
}

// The three bubbles of the game's logo, side by side, `size` each.
void AddLogoBubbles(ui::UiObject& parent, Vec2 centre, float size) {
  const char* sprites[] = {"ColorBubble_Red", "ColorBubble_Yellow", "ColorBubble_Blue"};
  for (int i = 0; i < 3; ++i) {
    // Positions are top-left corners, a step of 1.05 sizes apart. With centre (540, 760) and size
    // 210 the corners lie at x 209.25, 429.75 and 650.25, and at y 655 except for the middle
    // bubble, which sits a quarter of its size higher at 602.5.
    const float x = centre.x + (float(i) - 1.5f) * size * 1.05f;
    const float y = centre.y - size * (i == 1 ? 0.75f : 0.5f);
    OverlayImage(parent, Numbered("bubble", i + 1), sprites[i], {x, y}, {size, size});
  }
}

ui::UiTransitionTrack OverlayTrack(std::string target, ui::UiTrackProperty property,
                                   std::vector<ui::UiTransitionKey> keys) {
  return {std::move(target), property, std::move(keys)};
}

// `second` matters only to a property with two components: the bar's scale uses it for y.
ui::UiTransitionKey OverlayKey(float time, float value, float second = 0.0f) {
  ui::UiTransitionKey key;
  key.time = time;
  key.value[0] = value;
  key.value[1] = second;
  return key;
}

// The rays behind the video's picture turn once every 12 s, for as long as the video shows.
std::shared_ptr<const ui::UiTransitionDesc> SpinDesc() {
  auto desc = std::make_shared<ui::UiTransitionDesc>();
  desc->name = "spin";
  desc->tracks.push_back(OverlayTrack("rays", ui::UiTrackProperty::Rotation, {OverlayKey(0.0f, 0.0f), OverlayKey(12.0f, 360.0f)}));
  return desc;
}

// The countdown: digit N shows during second (5 - N) of the video, the bar runs out over the whole of it.
std::shared_ptr<const ui::UiTransitionDesc> CountdownDesc() {
  auto desc = std::make_shared<ui::UiTransitionDesc>();
  desc->name = "countdown";
  for (int digit = kCountdownDigits; digit >= 1; --digit) {
    const float from = float(kCountdownDigits - digit);
    // Each digit is switched on at `from` and off one second later. Digit 5 gets the keys 0:1,
    // 1:0, 5:0; digit 4 gets 0:0, 1:1, 2:0, 5:0; digit 1 gets 0:0, 4:1, 5:0. The closing key is
    // added only when the switch-off comes before the end, so every track ends at kVideoSeconds
    // without a doubled key.
    std::vector<ui::UiTransitionKey> keys = {OverlayKey(0.0f, digit == kCountdownDigits ? 1.0f : 0.0f)};
    if (digit != kCountdownDigits) keys.push_back(OverlayKey(from, 1.0f));
    keys.push_back(OverlayKey(from + 1.0f, 0.0f));
    if (from + 1.0f < kVideoSeconds) keys.push_back(OverlayKey(kVideoSeconds, 0.0f));
    // The target is a path from the frame, such as "count.n5", so it must match the names
    // ShowVideo gives the digits.
    desc->tracks.push_back(OverlayTrack(Numbered("count.n", digit), ui::UiTrackProperty::Visible, std::move(keys)));
  }
  // Only x shrinks, from 1 to 0; y stays 1 so the bar keeps its height.
  desc->tracks.push_back(OverlayTrack("bar", ui::UiTrackProperty::Scale,
                                      {OverlayKey(0.0f, 1.0f, 1.0f), OverlayKey(kVideoSeconds, 0.0f, 1.0f)}));
  return desc;
}

}  // namespace

AdvertOverlay::AdvertOverlay(ui::UiRoot& root, AdvertHost& host)
    : root_(root), host_(&host), hostLife_(host.LifeToken()) {
  host.SetPresenter(this);
}

AdvertOverlay::~AdvertOverlay() {
  // The token is tested before host_ is touched, since the host may be gone already. A presenter
  // that has since taken this one's place is left alone.
  if (!hostLife_.expired() && host_->Presenter() == this) host_->SetPresenter(nullptr);
  HideAll();
}

ui::UiObject* AdvertOverlay::VideoView() const { return video_.Get(); }
ui::UiObject* AdvertOverlay::InterstitialView() const { return interstitial_.Get(); }
ui::UiObject* AdvertOverlay::BannerView() const { return banner_.Get(); }

// root_ is used only while the view's token is alive, which lets the overlay outlive the root. The
// slot is cleared in either case, so a second call does nothing.
void AdvertOverlay::Remove(Shown& shown) {
  if (ui::UiObject* view = shown.Get()) root_.RemoveView(view);
  shown = {};
}

bool AdvertOverlay::ShowVideo(std::function<void(VideoEnd)> onEnd) {
  // On a refusal `onEnd` is neither stored nor called; the caller learns of it from the result
  // alone. A view that went with its root no longer counts as shown.
  if (video_.Get() || interstitial_.Get()) return false;
  ui::UiComponent* frame = nullptr;
  std::unique_ptr<ui::UiComponent> view = FullWindowView(root_, "RewardedVideo", "UI_LoadingBack", frame);

  ui::UiImage* rays = OverlayImage(*frame, "rays", "UI_Rays", {90.0f, 260.0f}, {900.0f, 900.0f});
  rays->SetAlpha(0.7f);
  OverlayImage(*frame, "ribbon", "UI_Ribbon", {160.0f, 140.0f}, {760.0f, 200.0f})->SetSlice({96.0f, 0.0f, 96.0f, 0.0f});
  OverlayText(*frame, "title", "Popvale", {160.0f, 170.0f}, {760.0f, 110.0f}, {84.0f, Color::White(), kRibbonOutline, 5.0f});
  OverlayText(*frame, "line", "Popvale — a short advert", {90.0f, 380.0f}, {900.0f, 90.0f},
              {60.0f, Color::White(), kTitleOutline, 4.0f});
  AddLogoBubbles(*frame, {540.0f, 760.0f}, 210.0f);
  OverlayText(*frame, "reward", "Reward in", {140.0f, 1000.0f}, {800.0f, 100.0f},
              {72.0f, Color::White(), kTitleOutline, 5.0f});
  ui::UiComponent* count = OverlayPlace(*frame, std::make_unique<ui::UiComponent>(), "count", {390.0f, 1110.0f},
                                        {300.0f, 300.0f});
  OverlayImage(*count, "bg", "UI_Field", {0.0f, 0.0f}, {300.0f, 300.0f}, 40.0f);
  for (int digit = 1; digit <= kCountdownDigits; ++digit) {
    // All digits lie on top of one another. Only the first one of the countdown starts visible, so
    // the view is right even before the transition sets its first values.
    OverlayText(*count, Numbered("n", digit), std::to_string(digit), {0.0f, 0.0f}, {300.0f, 300.0f},
                {200.0f, Color::White(), kTitleOutline, 8.0f})
        ->SetVisible(digit == kCountdownDigits);
  }
  OverlayImage(*count, "tick", "UI_Tick", {40.0f, 40.0f}, {220.0f, 220.0f})->SetVisible(false);
  OverlayImage(*frame, "barBack", "UI_Field", {180.0f, 1480.0f}, {720.0f, 76.0f}, 30.0f);
  ui::UiImage* bar = OverlayImage(*frame, "bar", "UI_ButtonGreen", {192.0f, 1490.0f}, {696.0f, 56.0f}, 28.0f);
  // Pivoting on the left edge makes the bar run out towards the left instead of shrinking to its
  // middle.
  bar->SetPivot({0.0f, 0.5f});
  OverlayText(*frame, "hint", "Watch to the end to earn your reward", {90.0f, 1620.0f}, {900.0f, 80.0f},
              {46.0f, Color::White(), kTitleOutline, 3.0f});
  const OverlayTextLook buttonLook = {52.0f, Color::White(), {0.2f, 0.22f, 0.27f, 1.0f}, 4.0f};
  ui::UiButton* skip =
      OverlayButton(*frame, "skip", "UI_ButtonGrey", {790.0f, 50.0f}, {250.0f, 110.0f}, kOverlayButtonSlice, "Skip", buttonLook);
  // Capturing `this` relies on the destructor, which takes the views down before the overlay goes.
  skip->onClick = [this](ui::UiButton&) { EndVideo(VideoEnd::Skipped); };
  ui::UiButton* close = OverlayButton(*frame, "close", "UI_Close", {900.0f, 40.0f}, {130.0f, 130.0f}, 0.0f, "", buttonLook);
  close->pressedLook = ui::UiPressedLook::Scale;
  // The close button overlaps the place of "skip", so just one of the two is visible at a time;
  // CountdownEnded swaps them.
  close->SetVisible(false);
  close->onClick = [this](ui::UiButton&) { EndVideo(VideoEnd::Completed); };

  ui::UiTransition* spin = frame->AddTransition(std::make_unique<ui::UiTransition>(*frame, SpinDesc()));
  ui::UiTransition* countdown = frame->AddTransition(std::make_unique<ui::UiTransition>(*frame, CountdownDesc()));

  onVideoEnd_ = std::move(onEnd);
  videoDone_ = false;
  ui::UiObject* added = root_.AddTopView(std::move(view), true);
  // The slot is filled before the countdown starts because CountdownEnded finds its view through
  // video_. The raw transition pointers stay good after the move: the frame still owns them, and
  // moving the view's pointer does not move the objects.
  video_ = {added, added->LifeToken()};
  // A count of 0 repeats for as long as the view lives; the countdown plays once and then calls
  // back.
  spin->Play(0);
  countdown->Play(1, 0.0f, [this] { CountdownEnded(); });
  return true;
}

void AdvertOverlay::CountdownEnded() {
  ui::UiObject* view = video_.Get();
  if (!view) return;
  videoDone_ = true;
  // Paths start at the view, whose child "frame" holds the pieces. Each lookup is checked, so a
  // piece that is not found is skipped and the others still change.
  if (ui::UiObject* skip = view->GetChildByPath("frame.skip")) skip->SetVisible(false);
  if (ui::UiObject* close = view->GetChildByPath("frame.close")) close->SetVisible(true);
  if (ui::UiObject* reward = view->GetChildByPath("frame.reward")) reward->SetText("Reward earned!");
  if (ui::UiObject* tick = view->GetChildByPath("frame.count.tick")) tick->SetVisible(true);
  if (ui::UiObject* hint = view->GetChildByPath("frame.hint")) hint->SetText("Close the advert to collect it");
  for (const char* spent : {"frame.bar", "frame.barBack"}) {
    if (ui::UiObject* piece = view->GetChildByPath(spent)) piece->SetVisible(false);
  }
}

void AdvertOverlay::EndVideo(VideoEnd end) {
  // Runs inside the click of a button of the view, which goes with the view: the callback is taken out first.
  std::function<void(VideoEnd)> onEnd = std::move(onVideoEnd_);
  // A moved-from std::function has no specified content, so it is emptied explicitly.
  onVideoEnd_ = {};
  Remove(video_);
  videoDone_ = false;
  // Called last, when the slot is already free, so the callback can show the next advert at once.
  // No member is used after it.
  if (onEnd) onEnd(end);
}

bool AdvertOverlay::ShowInterstitial(std::function<void()> onClose) {
  if (video_.Get() || interstitial_.Get()) return false;
  ui::UiComponent* frame = nullptr;
  std::unique_ptr<ui::UiComponent> view = FullWindowView(root_, "Interstitial", "UI_Backdrop", frame);
  // The panel is centred in the frame: 90 + 900 + 90 = 1080 and 400 + 1120 + 400 = 1920. Its
  // children use its own coordinates, and the negative y of the ribbon lets it stick out above the
  // top edge.
  ui::UiComponent* panel =
      OverlayPlace(*frame, std::make_unique<ui::UiComponent>(), "panel", {90.0f, 400.0f}, {900.0f, 1120.0f});
  OverlayImage(*panel, "bg", "UI_PanelPink", {0.0f, 0.0f}, {900.0f, 1120.0f}, kOverlayPanelSlice);
  OverlayImage(*panel, "ribbon", "UI_Ribbon", {70.0f, -70.0f}, {760.0f, 200.0f})->SetSlice({96.0f, 0.0f, 96.0f, 0.0f});
  OverlayText(*panel, "title", "Popvale", {70.0f, -30.0f}, {760.0f, 90.0f}, {64.0f, Color::White(), kRibbonOutline, 4.0f});
  OverlayText(*panel, "line", "Popvale — a short advert", {60.0f, 160.0f}, {780.0f, 80.0f},
              {50.0f, kPanelLettering, Color::Clear(), 0.0f});
  ui::UiImage* rays = OverlayImage(*panel, "rays", "UI_Rays", {150.0f, 230.0f}, {600.0f, 600.0f});
  rays->SetAlpha(0.8f);
  AddLogoBubbles(*panel, {450.0f, 590.0f}, 170.0f);
  OverlayText(*panel, "pitch", "Aim, pop three of a colour and drop whole clusters. New levels are waiting!",
              {80.0f, 800.0f}, {740.0f, 180.0f}, {44.0f, kPanelLettering, Color::Clear(), 0.0f, true});
  OverlayText(*panel, "hint", "Close the advert to play on", {80.0f, 990.0f}, {740.0f, 70.0f},
              {38.0f, {0.6f, 0.36f, 0.2f, 1.0f}, Color::Clear(), 0.0f});
  ui::UiButton* close =
      OverlayButton(*panel, "close", "UI_Close", {770.0f, -30.0f}, {130.0f, 130.0f}, 0.0f, "", {});
  close->pressedLook = ui::UiPressedLook::Scale;
  // An interstitial has a single way to end, so its callback takes no result, unlike the video's.
  close->onClick = [this](ui::UiButton&) { CloseInterstitial(); };

  onInterstitialClose_ = std::move(onClose);
  ui::UiObject* added = root_.AddTopView(std::move(view), true);
  interstitial_ = {added, added->LifeToken()};
  return true;
}

void AdvertOverlay::CloseInterstitial() {
  // As for the video: the callback is taken out before the view goes.
  std::function<void()> onClose = std::move(onInterstitialClose_);
  onInterstitialClose_ = {};
  Remove(interstitial_);
  if (onClose) onClose();
}

void AdvertOverlay::ShowBanner(std::function<void()> onClick) {
  // Replaced even when a banner is already up: the strip's handler reads this member at each
  // press, so the new callback takes effect without rebuilding the view.
  onBannerClick_ = std::move(onClick);
  if (banner_.Get()) return;
  auto view = std::make_unique<ui::UiComponent>();
  view->SetName("Banner");
  view->SetSize(kOverlayDesign);
  ui::UiButton* strip = OverlayButton(*view, "strip", "UI_ButtonOrange", {0.0f, kOverlayDesign.y - kBannerHeight},
                                      {kOverlayDesign.x, kBannerHeight}, kOverlayButtonSlice, "", {});
  // The strip keeps its distance to the bottom edge and widens with the view. It starts at y 1920
  // - 190 = 1730; a root 2400 high moves it to 2210.
  strip->SetRelations(ui::kRelateWidth | ui::kRelateBottom);
  OverlayImage(*strip, "icon", "UI_IconVideo", {30.0f, 30.0f}, {130.0f, 130.0f});
  OverlayText(*strip, "title", "Popvale — new levels every week!", {170.0f, 22.0f}, {880.0f, 80.0f},
              {50.0f, Color::White(), kBannerOutline, 4.0f})
      ->SetRelations(ui::kRelateWidth);
  OverlayText(*strip, "more", "Tap to see more", {170.0f, 100.0f}, {880.0f, 64.0f},
              {38.0f, {1.0f, 0.95f, 0.8f, 1.0f}, kBannerOutline, 3.0f})
      ->SetRelations(ui::kRelateWidth);
  strip->onClick = [this](ui::UiButton&) {
    if (onBannerClick_) onBannerClick_();
  };
  view->SetRelations(ui::kRelateSize);
  view->SetSize(root_.Size());
  // The `false` makes this a view that does not capture, so the game around the strip still gets
  // its presses.
  ui::UiObject* added = root_.AddTopView(std::move(view), false);
  banner_ = {added, added->LifeToken()};
}

void AdvertOverlay::HideBanner() {
  onBannerClick_ = {};
  Remove(banner_);
}

void AdvertOverlay::HideAll() {
  // Callbacks are dropped, not called: an advert hidden this way reports neither an end nor a
  // close.
  onVideoEnd_ = {};
  onInterstitialClose_ = {};
  videoDone_ = false;
  Remove(video_);
  Remove(interstitial_);
  HideBanner();
}

}  // namespace engine::host
