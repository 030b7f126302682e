// The desktop backend under SDL's dummy video driver (the test program's environment selects it).

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/frame_diff.h"
#include "platform/render/scene_signature.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/tween/tween_handle.h"
#include "platform/tween/tween_manager.h"
#include "platform/input/input.h"
#include "platform/sdl/design_view.h"
#include "platform/sdl/sdl_events.h"
#include "platform/sdl/sdl_frame_loop.h"
#include "platform/sdl/sdl_system.h"
#include "platform/sdl/sdl_window.h"
#include "platform/ui/ui_root.h"

namespace engine::sdl {
namespace {

void ExpectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST(DesignViewTest, WindowPointsMapToDesignPixelsWithYUp) {
  const struct {
    PixelSize window;
    Vec2 windowPoint;
    Vec2 design;
  } cases[] = {
      {{540, 960}, {0, 0}, {0, 1920}},      // top-left corner
      {{540, 960}, {540, 960}, {1080, 0}},  // bottom-right corner
      {{540, 960}, {270, 240}, {540, 1440}},
      {{1080, 1920}, {10, 1910}, {10, 10}},
      // Too wide: the design is 540 wide in the middle, with 270 of margin on each side.
      {{1080, 960}, {270, 960}, {0, 0}},
      {{1080, 960}, {810, 0}, {1080, 1920}},
      {{1080, 960}, {100, 480}, {-340, 960}},  // the margin maps outside the design, unclamped
      // Too tall: the design is 480 high, 240 from the top.
      {{270, 960}, {0, 240}, {0, 1920}},
      {{270, 960}, {270, 720}, {1080, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window.width << "x" << c.window.height << " at " << c.windowPoint.x << ","
                                    << c.windowPoint.y);
    ExpectNear(FitDesign(c.window).WindowToDesign(c.windowPoint.x, c.windowPoint.y), c.design);
  }
  // A minimised window of no size must not divide by zero.
  const DesignView empty = FitDesign({0, 0});
  EXPECT_EQ(empty.scale, 1.0f);
}

TEST(DesignViewTest, DefaultWindowFitsTheDisplayInPortrait) {
  const struct {
    PixelSize usable;
    PixelSize window;
  } cases[] = {
      // Capped at half the design.
      {{1920, 1080}, {540, 960}},
      {{3840, 2160}, {540, 960}},
      // The usable height less room for the title bar.
      {{1024, 768}, {396, 704}},
      {{1366, 700}, {358, 636}},
      // A narrow display limits the width instead.
      {{300, 2000}, {300, 533}},
      // Display size unknown: the smallest default.
      {{0, 0}, {180, 320}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DefaultWindowSize(c.usable), c.window) << c.usable.width << "x" << c.usable.height;
  }
}

SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event event;
  SDL_zero(event);
  event.type = type;
  event.button.button = button;
  event.button.x = x;
  event.button.y = y;
  return event;
}

SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event event;
  SDL_zero(event);
  event.type = type;
  event.tfinger.touchId = 1;
  event.tfinger.fingerId = finger;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode code, Uint8 repeat = 0) {
  SDL_Event event;
  SDL_zero(event);
  event.type = type;
  event.key.keysym.sym = code;
  event.key.repeat = repeat;
  return event;
}

class EventTranslatorTest : public testing::Test {
 protected:
  FrameRequest Feed(const SDL_Event& event) { return translator_.Translate(event, view_); }
  const Input& Frame() {
    engine_.Step();
    return engine_.GetInput();
  }

  Engine engine_;
  EventTranslator translator_{engine_.GetInput()};
  DesignView view_ = FitDesign({540, 960});
};

TEST_F(EventTranslatorTest, MouseButtonsAndMotionBecomeThePointer) {
  Feed(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 270, 240));
  Feed(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 270, 240));
  const Input& pressed = Frame();
  EXPECT_TRUE(pressed.GetMouseButtonDown(0));
  EXPECT_TRUE(pressed.GetMouseButtonDown(1));
  EXPECT_FALSE(pressed.GetMouseButtonDown(2));
  ExpectNear(pressed.MousePosition(), {540, 1440});

  SDL_Event motion;
  SDL_zero(motion);
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 54;
  motion.motion.y = 864;
  Feed(motion);
  Feed(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 54, 864));
  Feed(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 54, 864));
  Feed(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 54, 864));  // not a button the engine has
  const Input& moved = Frame();
  EXPECT_TRUE(moved.GetMouseButtonUp(0));
  EXPECT_TRUE(moved.GetMouseButton(1));
  EXPECT_TRUE(moved.GetMouseButtonDown(2));
  ExpectNear(moved.MousePosition(), {108, 192});
}

TEST_F(EventTranslatorTest, FingersBecomeTouchesWithSmallReusedIds) {
  Feed(Finger(SDL_FINGERDOWN, 1000, 0.5f, 0.25f));
  Feed(Finger(SDL_FINGERDOWN, 77, 0.0f, 1.0f));
  const Input& down = Frame();
  ASSERT_EQ(down.TouchCount(), 2);
  EXPECT_EQ(down.GetTouch(0).fingerId, 0);
  EXPECT_EQ(down.GetTouch(0).phase, TouchPhase::Began);
  ExpectNear(down.GetTouch(0).position, {540, 1440});
  EXPECT_EQ(down.GetTouch(1).fingerId, 1);
  ExpectNear(down.GetTouch(1).position, {0, 0});

  Feed(Finger(SDL_FINGERMOTION, 77, 0.25f, 1.0f));
  Feed(Finger(SDL_FINGERUP, 1000, 0.5f, 0.5f));
  Feed(Finger(SDL_FINGERMOTION, 555, 0.5f, 0.5f));  // never seen going down: ignored
  const Input& moved = Frame();
  ASSERT_EQ(moved.TouchCount(), 2);
  EXPECT_EQ(moved.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(moved.GetTouch(1).phase, TouchPhase::Moved);
  ExpectNear(moved.GetTouch(1).position, {270, 0});

  // The first slot is free again and goes to the next finger.
  Feed(Finger(SDL_FINGERDOWN, 3, 1.0f, 0.0f));
  const Input& again = Frame();
  ASSERT_EQ(again.TouchCount(), 2);
  EXPECT_EQ(again.GetTouch(1).fingerId, 0);
  EXPECT_EQ(again.GetTouch(1).phase, TouchPhase::Began);
  ExpectNear(again.GetTouch(1).position, {1080, 1920});

  // A mouse posing as a finger is not a touch.
  SDL_Event posing = Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f);
  posing.tfinger.touchId = SDL_MOUSE_TOUCHID;
  Feed(posing);
  EXPECT_EQ(Frame().TouchCount(), 2);
}

TEST_F(EventTranslatorTest, KeysGoToInputExceptTheBackendsOwn) {
  EXPECT_EQ(Feed(KeyEvent(SDL_KEYDOWN, SDLK_a)), FrameRequest::None);
  EXPECT_EQ(Feed(KeyEvent(SDL_KEYDOWN, SDLK_KP_ENTER)), FrameRequest::None);
  const Input& pressed = Frame();
  EXPECT_TRUE(pressed.GetKeyDown(Key::A));
  EXPECT_TRUE(pressed.GetKeyDown(Key::Enter));

  // An auto-repeated press is not a new press; the release is seen.
  Feed(KeyEvent(SDL_KEYDOWN, SDLK_a, 1));
  Feed(KeyEvent(SDL_KEYUP, SDLK_a));
  const Input& released = Frame();
  EXPECT_FALSE(released.GetKeyDown(Key::A));
  EXPECT_TRUE(released.GetKeyUp(Key::A));

  EXPECT_EQ(Feed(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE)), FrameRequest::Quit);
  EXPECT_EQ(Feed(KeyEvent(SDL_KEYDOWN, SDLK_F11)), FrameRequest::ToggleFullscreen);
  EXPECT_EQ(Feed(KeyEvent(SDL_KEYUP, SDLK_F11)), FrameRequest::None);
  const Input& backend = Frame();
  EXPECT_FALSE(backend.AnyKeyDown());

  SDL_Event quit;
  SDL_zero(quit);
  quit.type = SDL_QUIT;
  EXPECT_EQ(Feed(quit), FrameRequest::Quit);
  SDL_Event close;
  SDL_zero(close);
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  EXPECT_EQ(Feed(close), FrameRequest::Quit);
}

TEST(KeyFromSdlTest, MapsLettersDigitsFunctionKeysAndNamedKeys) {
  const struct {
    SDL_Keycode code;
    Key key;
  } cases[] = {
      {SDLK_a, Key::A},           {SDLK_z, Key::Z},
      {SDLK_0, Key::Digit0},      {SDLK_9, Key::Digit9},
      {SDLK_F1, Key::F1},         {SDLK_F12, Key::F12},
      {SDLK_UP, Key::UpArrow},    {SDLK_RETURN, Key::Enter},
      {SDLK_SPACE, Key::Space},   {SDLK_BACKSPACE, Key::Backspace},
      {SDLK_RALT, Key::RightAlt}, {SDLK_SLASH, Key::Slash},
      {SDLK_F13, Key::Unknown},   {SDLK_CAPSLOCK, Key::Unknown},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyFromSdl(c.code), c.key) << SDL_GetKeyName(c.code);
}

// A real (dummy) window and the frame loop, fed through SDL's own event queue.
class FrameLoopTest : public testing::Test {
 protected:
  void SetUp() override {
    sdl_ = SdlSystem::Start();
    ASSERT_NE(sdl_, nullptr);
    WindowConfig config;
    config.size = {540, 960};
    window_ = Window::Open(config);
    ASSERT_NE(window_, nullptr);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // the window's own opening events
  }
  void TearDown() override {
    window_.reset();
    sdl_.reset();
  }

  std::unique_ptr<SdlSystem> sdl_;
  std::unique_ptr<Window> window_;
  Engine engine_;
};

TEST_F(FrameLoopTest, RunsTheAskedFramesWithQueuedEventsReachingTheGame) {
  EXPECT_EQ(window_->Size(), (PixelSize{540, 960}));
  EXPECT_TRUE(window_->IsVisible());
  SDL_Event click = MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 960);
  click.button.windowID = window_->Id();
  ASSERT_EQ(SDL_PushEvent(&click), 1);

  FrameLoopOptions options;
  options.maxFrames = 3;
  EXPECT_EQ(RunFrameLoop(engine_, *window_, options), 3);
  EXPECT_EQ(engine_.GetTime().frameCount, 3);
  EXPECT_GT(engine_.GetTime().unscaledTime, 0.0);
  // Pressed in the first frame, still held in the last.
  EXPECT_TRUE(engine_.GetInput().GetMouseButton(0));
  ExpectNear(engine_.GetInput().MousePosition(), {0, 0});
}

TEST_F(FrameLoopTest, TheUiRootLaysOutForTheWindowItRunsIn) {
  std::vector<Vec2> seen;  // the root's window size after each frame
  FrameLoopOptions options;
  options.maxFrames = 2;
  options.afterFrame = [&]() -> Engine* {
    seen.push_back(engine_.GetUi().WindowSize());
    SDL_SetWindowSize(window_->Handle(), 960, 540);  // landscape from the next frame on
    return nullptr;
  };
  ASSERT_EQ(RunFrameLoop(engine_, *window_, options), 2);
  ASSERT_EQ(seen.size(), 2u);
  ExpectNear(seen[0], {540, 960});
  ExpectNear(seen[1], {960, 540});
  ExpectNear(engine_.GetUi().Size(), {960 / (540.0f / 1920.0f), 1920});
}

TEST_F(FrameLoopTest, EachFrameIsClearedToTheBackgroundColour) {
  // The window starts black; after one frame the presented picture is the background.
  FrameLoopOptions options;
  options.maxFrames = 1;
  ASSERT_EQ(RunFrameLoop(engine_, *window_, options), 1);
  Uint8 rgba[4] = {0, 0, 0, 0};
  SDL_Rect pixel = {270, 480, 1, 1};
  ASSERT_EQ(SDL_RenderReadPixels(window_->Renderer(), &pixel, SDL_PIXELFORMAT_RGBA32, rgba, 4), 0) << SDL_GetError();
  EXPECT_EQ(rgba[0], 18);
  EXPECT_EQ(rgba[1], 28);
  EXPECT_EQ(rgba[2], 56);
}

TEST_F(FrameLoopTest, QuitAndEscapeEndTheLoop) {
  // An event pushed between two polls may be read one frame later; the guard keeps a broken loop from running on.
  FrameLoopOptions guard;
  guard.maxFrames = 100;
  for (const SDL_Keycode code : {SDLK_UNKNOWN, SDLK_ESCAPE}) {
    SDL_Event event;
    SDL_zero(event);
    if (code == SDLK_UNKNOWN) {
      event.type = SDL_QUIT;
    } else {
      event = KeyEvent(SDL_KEYDOWN, code);
    }
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    EXPECT_LE(RunFrameLoop(engine_, *window_, guard), 1) << SDL_GetKeyName(code);
  }
  EXPECT_FALSE(engine_.GetInput().GetKey(Key::Escape)) << "Esc is the backend's, not the game's";
}

TEST_F(FrameLoopTest, FullscreenOnRequestAndWithF11) {
  ASSERT_FALSE(window_->IsFullscreen());
  SDL_Event f11 = KeyEvent(SDL_KEYDOWN, SDLK_F11);
  ASSERT_EQ(SDL_PushEvent(&f11), 1);
  FrameLoopOptions options;
  options.maxFrames = 1;
  RunFrameLoop(engine_, *window_, options);
  EXPECT_TRUE(window_->IsFullscreen());
  window_->ToggleFullscreen();
  EXPECT_FALSE(window_->IsFullscreen());

  WindowConfig config;
  config.fullscreen = true;
  const std::unique_ptr<Window> startsFullscreen = Window::Open(config);
  ASSERT_NE(startsFullscreen, nullptr);
  EXPECT_TRUE(startsFullscreen->IsFullscreen());
}

// Follows the pointer while the left button is held (one world unit per 100 design pixels).
class PointerFollower : public ComponentOf<PointerFollower> {
 public:
  void Update() override {
    const Input& input = GetEngine().GetInput();
    if (!input.GetMouseButton(0)) return;
    GetTransform().SetPosition({input.MousePosition().x / 100.0f - 5.4f, input.MousePosition().y / 100.0f - 9.6f, 0});
  }
};

TEST_F(FrameLoopTest, UnchangedFramesAreNotPresentedAndATweenOrADragBringsThemBackAtOnce) {
  GameObject* cameraObject = engine_.GetWorld().CreateObject("Main Camera");
  cameraObject->SetTag(kMainCameraTag);
  cameraObject->GetTransform().SetPosition({0, 0, -10});
  cameraObject->AddComponent<Camera>()->SetOrthographicSize(9.6f);
  GameObject* bubble = engine_.GetWorld().CreateObject("Bubble");
  bubble->AddComponent<SpriteRenderer>(std::make_shared<const Sprite>("Red", 100, 100));
  bubble->AddComponent<PointerFollower>();

  std::vector<SpriteRenderer*> scratch;
  std::vector<long long> presents;
  Tween tween;
  const auto push = [](SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); };
  FrameLoopOptions options;
  options.maxFrames = 40;
  options.idleWakeSeconds = 0.05;
  options.describe = [&](FrameSignature& signature) {
    AddSceneSignature(engine_.GetWorld(), {0, 0, 540, 960}, signature, scratch);
  };
  options.presented = [&](const PixelBox&) { presents.push_back(engine_.GetTime().frameCount); };
  options.afterFrame = [&]() -> Engine* {
    switch (engine_.GetTime().frameCount) {
      case 10: tween = engine_.Tweens().Move(bubble, {3, 0, 0}, 10.0f); break;
      case 14: tween.Kill(); break;
      case 24: push(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100)); break;
      case 25: push(MouseButton(SDL_MOUSEMOTION, 0, 120, 100)); break;
      case 26: push(MouseButton(SDL_MOUSEMOTION, 0, 140, 100)); break;
      case 27: push(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 140, 100)); break;
      default: break;
    }
    return nullptr;
  };
  ASSERT_EQ(RunFrameLoop(engine_, *window_, options), 40);
  // The first frame and each change are presented, plus one frame after (the planner's settling redraw); the
  // tween's frames from its first, the drag's from the press. Frames in between still ran the game.
  EXPECT_EQ(presents, (std::vector<long long>{1, 2, 11, 12, 13, 14, 15, 25, 26, 27, 28}));
  EXPECT_EQ(engine_.GetTime().frameCount, 40);
  // At least 26 frames slept the whole wake-up interval, and their time reached the game.
  EXPECT_GT(engine_.GetTime().unscaledTime, 26 * 0.05);
}

}  // namespace
}  // namespace engine::sdl
