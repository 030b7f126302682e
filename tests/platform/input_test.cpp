// Touches, pointer and keys: how queued events become each frame's state.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/scene/world.h"

namespace engine {
namespace {

// %g drops trailing zeros, so 10.0f reads "10" and the expected strings in the tables stay short.
// Two such numbers and a comma fit easily into 64 characters.
std::string Format(Vec2 v) {
  char text[64] = {};
  std::snprintf(text, sizeof text, "%g,%g", double(v.x), double(v.y));
  return text;
}

// The switch has no default, so a compiler can warn when a phase is added without a name; the "?"
// covers values outside the enumerators.
const char* PhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
  }
  return "?";
}

// "id:Phase@x,y+dx,dy" for every touch of the frame, space separated.
std::string DescribeTouches(const Input& input) {
  std::string text;
  // Walking by index puts the order of the touches into the text as well, so a case fails if
  // fingers are listed in another order.
  for (int i = 0; i < input.TouchCount(); ++i) {
    const Touch touch = input.GetTouch(i);
    if (!text.empty()) text += ' ';
    // The plus sign only separates position from delta; a delta of -3 would read "+-3".
    text += std::to_string(touch.fingerId) + ":" + PhaseName(touch.phase) + "@" + Format(touch.position) + "+" +
            Format(touch.deltaPosition);
  }
  return text;
}

// One event as a case queues it, before the input has decided in which frame it shows.
struct TouchPush {
  int finger = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;
};

// The pushes are queued ahead of this frame's BeginFrame. A frame without pushes shows what
// earlier events leave behind, and an empty expected string means no touch is reported.
struct TouchFrame {
  std::vector<TouchPush> pushes;
  std::string expected;
};

// The frames run in order on one Input, so each expected text depends on all the frames before it.
struct TouchCase {
  const char* name;
  std::vector<TouchFrame> frames;
};

constexpr TouchPhase kB = TouchPhase::Began;
constexpr TouchPhase kM = TouchPhase::Moved;
constexpr TouchPhase kS = TouchPhase::Stationary;
constexpr TouchPhase kE = TouchPhase::Ended;
constexpr TouchPhase kC = TouchPhase::Canceled;

// A finger changes phase at most once per frame, and what does not fit waits in the queue. Deltas
// are measured from the position of the previous frame, not from the last event: from (10, 10),
// moves to (15, 10) and (20, 12) give one Moved with delta 10,2. A lift absorbs the moves before
// it, so (20, 12) to (26, 12) by way of (25, 12) is Ended with delta 6,0. A pushed Stationary is
// ignored, position included.
TEST(InputTest, TouchPhasesFollowTheOnePhasePerFrameRule) {
  const std::vector<TouchCase> cases = {
      {"a tap inside one frame is Began, then Ended, then gone",
       {{{{0, kB, {10, 10}}, {0, kE, {10, 10}}}, "0:Began@10,10+0,0"}, {{}, "0:Ended@10,10+0,0"}, {{}, ""}}},
      {"a held finger is stationary between moves; a move and a lift in one frame report Ended",
       {{{{0, kB, {10, 10}}}, "0:Began@10,10+0,0"},
        {{}, "0:Stationary@10,10+0,0"},
        {{{0, kM, {15, 10}}, {0, kM, {20, 12}}}, "0:Moved@20,12+10,2"},
        {{{0, kS, {99, 99}}}, "0:Stationary@20,12+0,0"},
        {{{0, kM, {25, 12}}, {0, kE, {26, 12}}}, "0:Ended@26,12+6,0"},
        {{}, ""}}},
      {"moves in the frame of the press merge into Began at the latest position",
       {{{{0, kB, {0, 0}}, {0, kM, {5, 5}}}, "0:Began@5,5+0,0"}, {{}, "0:Stationary@5,5+0,0"}}},
      {"two taps in one frame spread over four frames",
       {{{{0, kB, {1, 1}}, {0, kE, {1, 1}}, {0, kB, {2, 2}}, {0, kE, {2, 2}}}, "0:Began@1,1+0,0"},
        {{}, "0:Ended@1,1+0,0"},
        {{}, "0:Began@2,2+0,0"},
        {{}, "0:Ended@2,2+0,0"},
        {{}, ""}}},
      {"moves and lifts of a finger that is not down are ignored",
       {{{{3, kM, {1, 1}}, {3, kE, {1, 1}}}, ""}, {{{3, kB, {2, 2}}}, "3:Began@2,2+0,0"}}},
      {"a cancel ends the touch like a lift",
       {{{{0, kB, {0, 0}}}, "0:Began@0,0+0,0"}, {{{0, kC, {4, 4}}}, "0:Canceled@4,4+4,4"}, {{}, ""}}},
      {"a press of a finger already down counts as a move",
       {{{{0, kB, {0, 0}}}, "0:Began@0,0+0,0"}, {{{0, kB, {3, 4}}}, "0:Moved@3,4+3,4"}}},
      {"fingers are independent and listed in the order they went down",
       {{{{1, kB, {1, 1}}, {2, kB, {2, 2}}, {1, kE, {1, 1}}}, "1:Began@1,1+0,0 2:Began@2,2+0,0"},
        {{{2, kM, {3, 2}}}, "1:Ended@1,1+0,0 2:Moved@3,2+1,0"},
        {{{1, kB, {5, 5}}}, "2:Stationary@3,2+0,0 1:Began@5,5+0,0"}}},
  };
  for (const TouchCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    // Several cases end with a finger still down, so each one needs a fresh Input to start from
    // nothing.
    Input input;
    for (size_t frame = 0; frame < testCase.frames.size(); ++frame) {
      for (const TouchPush& push : testCase.frames[frame].pushes)
        input.PushTouch(push.finger, push.phase, push.position);
      // BeginFrame turns the queue into this frame's state; it must follow the pushes and come
      // before the state is read, also when nothing was pushed.
      input.BeginFrame();
      EXPECT_EQ(DescribeTouches(input), testCase.frames[frame].expected) << "frame " << frame + 1;
    }
  }
}

// A bad index is harmless to the caller: the touch returned has finger id -1, which tells it from
// a real one. The valid read comes before the capture, so the two lines counted belong to index 1,
// just past the end, and to -1.
TEST(InputTest, GetTouchOutOfRangeGivesAnEmptyTouchAndALogLine) {
  Input input;
  input.PushTouch(4, TouchPhase::Began, {1, 2});
  input.BeginFrame();
  EXPECT_EQ(input.GetTouch(0).fingerId, 4);
  LogCapture log;
  EXPECT_EQ(input.GetTouch(1).fingerId, -1);
  EXPECT_EQ(input.GetTouch(-1).fingerId, -1);
  EXPECT_EQ(log.LineCount(), 2);
}

// Lets the table name the push function to call; the loop in the test maps each kind to one.
enum class PointerKind { Down, Move, Up };
struct PointerPush {
  PointerKind kind = PointerKind::Move;
  Vec2 position;
};
struct PointerFrame {
  std::vector<PointerPush> pushes;
  std::string expected;  // left button's flags this frame, then the pointer position
};
// As with the touches, the button state and the position carry over from one frame to the next.
struct PointerCase {
  const char* name;
  std::vector<PointerFrame> frames;
};

// A press frame shows Down and Held together, while a release frame shows Up without Held. An idle
// pointer leaves just the position.
std::string DescribePointer(const Input& input) {
  std::string text;
  if (input.GetMouseButtonDown(0)) text += "Down ";
  if (input.GetMouseButton(0)) text += "Held ";
  if (input.GetMouseButtonUp(0)) text += "Up ";
  return text + "@" + Format(input.MousePosition());
}

// The position never runs ahead of the button. With a press at (1, 1), a release at (2, 2) and a
// move to (3, 3) in one frame, the release has to wait and the move waits behind it: the first
// frame stays at (1, 1), the next reports Up at (3, 3). Presses and releases that change no button
// state still move the pointer, as the second press at (3, 3) shows.
TEST(InputTest, PointerButtonChangesAtMostOncePerFrame) {
  constexpr PointerKind kDown = PointerKind::Down;
  constexpr PointerKind kMove = PointerKind::Move;
  constexpr PointerKind kUp = PointerKind::Up;
  const std::vector<PointerCase> cases = {
      {"a quick tap is a press this frame and a release the next",
       {{{{kDown, {10, 10}}, {kUp, {12, 10}}}, "Down Held @10,10"}, {{}, "Up @12,10"}, {{}, "@12,10"}}},
      {"press, drag, release",
       {{{{kDown, {1, 1}}}, "Down Held @1,1"},
        {{{kMove, {2, 2}}, {kMove, {3, 3}}}, "Held @3,3"},
        {{}, "Held @3,3"},
        {{{kUp, {4, 4}}}, "Up @4,4"}}},
      {"a release while up and a press while held change nothing",
       {{{{kUp, {1, 1}}}, "@1,1"},
        {{{kDown, {2, 2}}, {kDown, {3, 3}}}, "Down Held @3,3"},
        {{{kUp, {4, 4}}, {kUp, {5, 5}}}, "Up @5,5"}}},
      {"events after a held-back release wait with it",
       {{{{kDown, {1, 1}}, {kUp, {2, 2}}, {kMove, {3, 3}}}, "Down Held @1,1"}, {{}, "Up @3,3"}, {{}, "@3,3"}}},
      {"a double tap in one frame gives press, release, press, release",
       {{{{kDown, {1, 1}}, {kUp, {1, 1}}, {kDown, {2, 2}}, {kUp, {2, 2}}}, "Down Held @1,1"},
        {{}, "Up @1,1"},
        {{}, "Down Held @2,2"},
        {{}, "Up @2,2"},
        {{}, "@2,2"}}},
  };
  for (const PointerCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    // A new Input puts the button up and the queue empty for each case.
    Input input;
    for (size_t frame = 0; frame < testCase.frames.size(); ++frame) {
      for (const PointerPush& push : testCase.frames[frame].pushes) {
        if (push.kind == PointerKind::Down) input.PushPointerDown(push.position);
        if (push.kind == PointerKind::Move) input.PushPointerMove(push.position);
        if (push.kind == PointerKind::Up) input.PushPointerUp(push.position);
      }
      input.BeginFrame();
      EXPECT_EQ(DescribePointer(input), testCase.frames[frame].expected) << "frame " << frame + 1;
    }
  }
}

TEST(InputTest, PointerButtonsAreIndependentAndOutOfRangeButtonsAreRefused) {
  Input input;
  // Both buttons may go down in the same frame, since the limit of one change is per button; only
  // the release of button 1 has to wait.
  input.PushPointerDown({1, 1}, 0);
  input.PushPointerDown({1, 1}, 1);
  input.PushPointerUp({1, 1}, 1);
  input.BeginFrame();
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButtonDown(1));
  EXPECT_FALSE(input.GetMouseButtonDown(2));
  // Nothing new is pushed here: the waiting release of button 1 comes through while button 0 stays
  // held.
  input.BeginFrame();
  EXPECT_TRUE(input.GetMouseButton(0));
  EXPECT_TRUE(input.GetMouseButtonUp(1));
  EXPECT_FALSE(input.GetMouseButton(1));

  // Buttons 3 and -1 lie outside the range. Each refused push logs one line, and the count is
  // taken before the queries below, so it covers the pushes and BeginFrame alone.
  LogCapture log;
  input.PushPointerDown({1, 1}, 3);
  input.PushPointerUp({1, 1}, -1);
  input.BeginFrame();
  EXPECT_EQ(log.LineCount(), 2);
  EXPECT_FALSE(input.GetMouseButton(3));
  EXPECT_FALSE(input.GetMouseButtonUp(-1));
}

TEST(InputTest, KeysFollowTheSameRuleAndTextIsGatheredPerFrame) {
  Input input;
  // The release of A waits for the next frame, but Space and the text queued after it still arrive
  // in this one: a held-back key does not hold up other input.
  input.PushKey(Key::A, true);
  input.PushKey(Key::A, false);
  input.PushKey(Key::Space, true);
  input.PushKey(Key::Space, true);  // a repeat while held
  // Pieces of text pushed before one frame are joined in order, "ab" and "c" to "abc".
  input.PushText("ab");
  input.PushText("c");
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyDown(Key::A));
  EXPECT_TRUE(input.GetKey(Key::A));
  EXPECT_FALSE(input.GetKeyUp(Key::A));
  EXPECT_TRUE(input.GetKeyDown(Key::Space));
  EXPECT_TRUE(input.AnyKeyDown());
  EXPECT_EQ(input.InputString(), "abc");

  // The second frame lets go of A. A release is no press, so AnyKeyDown is false, while AnyKey
  // stays true through the held Space. The text of the first frame is gone.
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyUp(Key::A));
  EXPECT_FALSE(input.GetKey(Key::A));
  EXPECT_FALSE(input.GetKeyDown(Key::Space));
  EXPECT_TRUE(input.GetKey(Key::Space));
  EXPECT_FALSE(input.AnyKeyDown());
  EXPECT_TRUE(input.AnyKey());
  EXPECT_EQ(input.InputString(), "");

  input.PushKey(Key::Space, false);
  input.PushPointerDown({0, 0});
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyUp(Key::Space));
  // The release of A was reported in the frame before and lasts for that frame only.
  EXPECT_FALSE(input.GetKeyUp(Key::A));
  EXPECT_TRUE(input.AnyKeyDown());  // a pointer press counts as any key
  EXPECT_FALSE(input.GetKey(Key::Unknown));
  EXPECT_EQ(KeyName(Key::F12), "F12");
  EXPECT_EQ(KeyName(Key::Digit7), "Digit7");
}

// Records what Update saw of the input.
class InputReader : public ComponentOf<InputReader> {
 public:
  // Every Update adds an entry, also without input, so the list lines up with the engine's frames.
  std::vector<std::string> seen;
  void Update() override {
    const Input& input = GetEngine().GetInput();
    seen.push_back(std::to_string(input.TouchCount()) + (input.GetMouseButtonDown(0) ? " down" : "") +
                   (input.GetMouseButtonUp(0) ? " up" : ""));
  }
};

// The test never calls BeginFrame: Step has to take in the queue before it runs Update, or the
// press would be seen a frame late.
TEST(InputTest, EventsPushedBetweenFramesReachTheNextFramesUpdate) {
  Engine engine;
  InputReader* reader = engine.GetWorld().CreateObject("Reader")->AddComponent<InputReader>();
  Input& input = engine.GetInput();
  engine.Step();
  // Touch and pointer events are interleaved on purpose of order: each kind keeps its own release
  // back for one frame.
  input.PushTouch(0, TouchPhase::Began, {5, 5});
  input.PushPointerDown({5, 5});
  input.PushPointerUp({5, 5});
  input.PushTouch(0, TouchPhase::Ended, {5, 5});
  // These steps see the press, the release and then nothing. The middle one still counts one
  // touch, because an Ended touch stays listed for its frame.
  engine.Step();
  engine.Step();
  engine.Step();
  EXPECT_EQ(reader->seen, (std::vector<std::string>{"0", "1 down", "1 up", "0"}));
}

}  // namespace
}  // namespace engine
