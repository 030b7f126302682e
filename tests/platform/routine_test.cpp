// Routines: when each wait resumes within the frame, starting and stopping, ownership, nesting, failures and
// tear-down. Every test runs the real engine frame by frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/routine/routine.h"
#include "platform/routine/routine_handle.h"
#include "platform/routine/routine_scheduler.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

// A component that writes its Update and LateUpdate into a shared log and can run one piece of test code in a
// chosen hook, so routines can be started from inside a frame.
class Host : public ComponentOf<Host> {
 public:
  // Null until AddHost sets it. A Host with no log stays silent, and Note then doesn't touch
  // GetEngine either, which matters for a Host that sits on no object.
  Lines* log = nullptr;
  // Runs at most once per assignment: Update takes it out before calling it.
  std::function<void(Host&)> onNextUpdate;
  std::function<void(Host&)> onDestroy;

  void Update() override {
    Note("Update");
    if (onNextUpdate) {
      // The callback is moved out and the member cleared before the call. The callback may
      // therefore install a new onNextUpdate without overwriting the function that is running, and
      // the explicit nullptr is needed because a moved-from std::function has an unspecified
      // state.
      auto run = std::move(onNextUpdate);
      onNextUpdate = nullptr;
      run(*this);
    }
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDestroy() override {
    if (onDestroy) onDestroy(*this);
  }
  void Note(const std::string& what) {
    // The frame number is read when the line is written, so a note made between two steps carries
    // the number of the frame about to run: "f0" before the first Step, "f4" after four.
    if (log) log->push_back("f" + std::to_string(GetEngine().GetTime().frameCount) + " " + what);
  }
};

// Writes "~name" into a log when destroyed (moved-from copies stay silent): shows that a frame's locals and
// parameters were destructed, and in which order.
class Tracker {
 public:
  Tracker(Lines* log, std::string name) : log_(log), name_(std::move(name)) {}
  // Nulls the source's log, so that of the objects a tracker passes through on its way into a
  // coroutine frame, just the final holder writes a line. Without this, one parameter would
  // produce several "~name" entries.
  Tracker(Tracker&& other) noexcept : log_(std::exchange(other.log_, nullptr)), name_(std::move(other.name_)) {}
  Tracker(const Tracker&) = delete;
  Tracker& operator=(const Tracker&) = delete;
  Tracker& operator=(Tracker&&) = delete;
  ~Tracker() {
    if (log_) log_->push_back("~" + name_);
  }

 private:
  Lines* log_;
  std::string name_;
};

class RoutineTest : public ::testing::Test {
 protected:
  // Declared before the engine so that they outlive it: frames still held at tear-down write into them.
  Lines log;     // hooks and routine notes, as "f<frameCount> <what>"
  Lines traces;  // destroyed Trackers and other routine events
  // The members below depend on this one and on each other in declaration order: world and
  // scheduler are references into the engine, object comes from world, and host is added to
  // object. Reordering them would use members before they are initialised.
  Engine engine;
  World& world = engine.GetWorld();
  RoutineScheduler& scheduler = engine.Routines();
  // The failure test looks for this name in the logged text, so renaming the object breaks that
  // expectation.
  GameObject* object = world.CreateObject("Lamp");
  Host* host = AddHost(object);

  Host* AddHost(GameObject* on) {
    Host* added = on->AddComponent<Host>();
    added->log = &log;
    return added;
  }
  long long Frame() const { return engine.GetTime().frameCount; }
  void Steps(int frames) {
    for (int i = 0; i < frames; ++i) engine.Step();
  }
  Lines TakeLog() {
    // Swapping empties the shared log, so the next comparison covers just what was written since
    // this call.
    Lines taken;
    taken.swap(log);
    return taken;
  }
};

// ---------------------------------------------------------------------------------------------
// Routine bodies. Parameters are pointers to test state, which outlives every routine.

// Notes its start, awaits `wait`, notes the resume; `done` counts completed runs.
template <class Wait>
Routine NoteAround(Host* host, Wait wait, std::string name, int* done = nullptr) {
  host->Note(name + " start");
  co_await std::move(wait);
  host->Note(name + " resumed");
  // Reached only when the wait let go. A routine stopped or destroyed while waiting leaves the
  // counter as it was.
  if (done) ++*done;
}

// Never gets past its first wait when started; `param` shows when the frame goes.
Routine Parked([[maybe_unused]] Tracker param, Lines* traces) {
  // Appears in traces as soon as the body starts. A trace that holds "~param" alone therefore
  // proves that the frame was destroyed without being run.
  traces->push_back("body ran");
  co_await NextFrame{};
}

// Awaits forever (one frame at a time) while holding a tracked local.
Routine HoldForever(Lines* log, std::string name, int* resumes = nullptr) {
  // Constructed when the body first runs, not when the Routine object is made, so a later "~name"
  // also shows that the routine had really started.
  Tracker local(log, name);
  for (;;) {
    co_await NextFrame{};
    // Counts resumes, not starts: the first run up to the co_await leaves it at 0.
    if (resumes) ++*resumes;
  }
}

// ---------------------------------------------------------------------------------------------
// When waits resume

struct WaitCase {
  const char* name;
  // Builds a new routine per call, because a case describes a wait and the host that runs it
  // exists only later, inside the test loop.
  std::function<Routine(Host*, long long*)> make;  // the routine stores the frameCount at its resume
  float timeScale;
  // Counted from the frame whose Update started the routine, so 0 means the same frame.
  long long framesLater;  // -1: never within 120 frames
};

template <class Wait>
Routine ResumeFrame(Host* host, Wait wait, long long* resumedAt) {
  co_await std::move(wait);
  *resumedAt = host->GetEngine().GetTime().frameCount;
}

// The expected counts follow from 1/60 s frames. 0.05 s is 3 frames; at time scale 0.5 a frame
// adds 1/120 s of scaled time, so the same wait takes 6. At scale 0 scaled time stands still and
// the wait doesn't end, while the realtime waits keep their 3 and 60 frames.
TEST_F(RoutineTest, WaitsStartedInUpdateResumeAtTheExpectedFrame) {
  const std::vector<WaitCase> cases = {
      {"next frame", [](Host* h, long long* at) { return ResumeFrame(h, NextFrame{}, at); }, 1.0f, 1},
      {"0.05 s at 1/60 s frames", [](Host* h, long long* at) { return ResumeFrame(h, WaitForSeconds{0.05f}, at); },
       1.0f, 3},
      {"1 s", [](Host* h, long long* at) { return ResumeFrame(h, WaitForSeconds{1.0f}, at); }, 1.0f, 60},
      {"0.05 s at time scale 0.5", [](Host* h, long long* at) { return ResumeFrame(h, WaitForSeconds{0.05f}, at); },
       0.5f, 6},
      {"0.05 s at time scale 0", [](Host* h, long long* at) { return ResumeFrame(h, WaitForSeconds{0.05f}, at); }, 0.0f,
       -1},
      {"realtime 0.05 s at time scale 0.5",
       [](Host* h, long long* at) { return ResumeFrame(h, WaitForSecondsRealtime{0.05f}, at); }, 0.5f, 3},
      {"realtime 1 s at time scale 0",
       [](Host* h, long long* at) { return ResumeFrame(h, WaitForSecondsRealtime{1.0f}, at); }, 0.0f, 60},
      // Zero seconds and a condition that already holds are first looked at by this frame's step-5 pass.
      {"0 s", [](Host* h, long long* at) { return ResumeFrame(h, WaitForSeconds{0.0f}, at); }, 1.0f, 0},
      {"condition already true",
       [](Host* h, long long* at) { return ResumeFrame(h, WaitUntil{[] { return true; }}, at); }, 1.0f, 0},
      {"while-condition already false",
       [](Host* h, long long* at) { return ResumeFrame(h, WaitWhile{[] { return false; }}, at); }, 1.0f, 0},
  };
  for (const WaitCase& wait : cases) {
    SCOPED_TRACE(wait.name);
    // A separate engine per case keeps the time scale and frame count of one case out of the next.
    // The fixture's own engine is not stepped here.
    Engine fresh;
    fresh.SetTimeScale(wait.timeScale);
    Host* owner = fresh.GetWorld().CreateObject("Owner")->AddComponent<Host>();
    fresh.Step();
    fresh.Step();  // a few frames in, so the wait does not start at time zero
    long long startedAt = -1;
    long long resumedAt = -1;
    // Starting from inside Update puts the co_await ahead of the same frame's step-5 pass, which
    // is what lets a result of 0 frames occur.
    owner->onNextUpdate = [&](Host& self) {
      startedAt = fresh.GetTime().frameCount;
      self.StartRoutine(wait.make(&self, &resumedAt));
    };
    // The first of the 121 steps is the starting frame itself, so the loop covers offsets 0 to
    // 120. It ends early once the routine has stored its frame.
    for (int i = 0; i < 121 && resumedAt < 0; ++i) fresh.Step();
    // Two steps used up frames 0 and 1, so the callback must have run in frame 2. ASSERT stops
    // here if it did not run, since the difference below would then mean nothing.
    ASSERT_EQ(startedAt, 2);
    // Maps "not resumed" to -1 explicitly; a plain subtraction would give -1 - 2 = -3 and miss the
    // table's marker.
    EXPECT_EQ(resumedAt < 0 ? -1 : resumedAt - startedAt, wait.framesLater);
  }
}

TEST_F(RoutineTest, TimedWaitsResumeAfterUpdateAndEndOfFrameWaitsAfterLateUpdate) {
  host->onNextUpdate = [](Host& self) {
    // The lambda captures nothing and takes the host as a parameter. Parameters are copied into
    // the coroutine frame, whereas captures would stay in the temporary lambda object, which is
    // gone by the time the routine resumes. The other coroutine lambdas here follow the same rule.
    self.StartRoutine([](Host* h) -> Routine {
      h->Note("started");
      co_await EndOfFrame{};
      h->Note("end of frame");
      co_await NextFrame{};
      h->Note("next frame");
      co_await EndOfFrame{};
      h->Note("end of frame");
      co_await EndOfFrame{};  // awaited during step 9: the next frame's step 9
      h->Note("end of frame");
    }(&self));
  };
  Steps(4);
  // The routine's two kinds of wait show up on either side of LateUpdate: a NextFrame resume lands
  // between Update and LateUpdate, an EndOfFrame resume after it. Frame 3 has no routine line
  // because the body finished at the end of frame 2.
  EXPECT_EQ(TakeLog(), (Lines{"f0 Update", "f0 started", "f0 LateUpdate", "f0 end of frame",     //
                              "f1 Update", "f1 next frame", "f1 LateUpdate", "f1 end of frame",  //
                              "f2 Update", "f2 LateUpdate", "f2 end of frame",                   //
                              "f3 Update", "f3 LateUpdate"}));
}

TEST_F(RoutineTest, EndOfFrameAwaitedDuringDeferredDestructionResumesAtTheNextFrameEnd) {
  GameObject* doomed = world.CreateObject("Doomed");
  Host* dying = AddHost(doomed);
  // Silences the dying component so that its own Update and LateUpdate lines don't mix with those
  // of the surviving host.
  dying->log = nullptr;
  // The routine is owned by the surviving host, not by the component being destroyed; otherwise it
  // would go away with its owner before it could resume.
  dying->onDestroy = [this](Host&) { host->StartRoutine(NoteAround(host, EndOfFrame{}, "late")); };
  engine.Step();
  // Only marks the object. OnDestroy runs late in the next step, after frame 1's end-of-frame
  // waits have been handled, which is why "late start" follows "f1 LateUpdate" and the resume has
  // to wait for frame 2.
  world.Destroy(doomed);
  engine.Step();
  engine.Step();
  EXPECT_EQ(TakeLog(), (Lines{"f0 Update", "f0 LateUpdate", "f1 Update", "f1 LateUpdate", "f1 late start", "f2 Update",
                              "f2 LateUpdate", "f2 late resumed"}));
}

// Waits some frames, then until frame `goFrame`; then starts a routine whose wait is over at once.
Routine WaitThenGo(Host* h, int nextFrames, long long goFrame, std::string name) {
  for (int i = 0; i < nextFrames; ++i) co_await NextFrame{};
  // The order in which routines arrive here decides the order of their resumes. Started before
  // frame 0, a count of 1 arrives in frame 0, 2 in frame 1 and 3 in frame 2.
  co_await WaitUntil{[h, goFrame] { return h->GetEngine().GetTime().frameCount >= goFrame; }};
  h->Note(name);
  // Starts the child in the middle of a pass with a wait that is already over, which would let it
  // resume in that very pass if the pass also visited waits added while it runs.
  h->StartRoutine(NoteAround(h, WaitForSeconds{0.0f}, name + " child"));
}

TEST_F(RoutineTest, WaitsBegunDuringAPassWaitForTheNextPassAndAPassKeepsWaitOrder) {
  // Three routines begin their last wait in the order b, c, a; all become due in the same pass. The routines
  // they start there are due at once, yet not resumed before the next pass.
  host->StartRoutine(WaitThenGo(host, 3, 5, "a"));
  host->StartRoutine(WaitThenGo(host, 1, 5, "b"));
  host->StartRoutine(WaitThenGo(host, 2, 5, "c"));
  Steps(5);
  // Drops the lines of frames 0 to 4; the next step is frame 5, the first in which the condition
  // holds.
  TakeLog();
  engine.Step();
  EXPECT_EQ(TakeLog(), (Lines{"f5 Update", "f5 b", "f5 b child start", "f5 c", "f5 c child start", "f5 a",
                              "f5 a child start", "f5 LateUpdate"}));
  engine.Step();
  EXPECT_EQ(TakeLog(),
            (Lines{"f6 Update", "f6 b child resumed", "f6 c child resumed", "f6 a child resumed", "f6 LateUpdate"}));
}

TEST_F(RoutineTest, ConditionsAreCheckedOncePerPassUntilTheyLetGo) {
  int untilChecks = 0;
  int whileChecks = 0;
  bool open = false;
  int done = 0;
  // These lambdas may capture by reference because they are plain conditions moved into the
  // waiting routine, not coroutines, and the locals they refer to outlive both runs.
  host->StartRoutine(NoteAround(host, WaitUntil{[&] {
                                  ++untilChecks;
                                  return open;
                                }},
                                "until", &done));
  host->StartRoutine(NoteAround(host, WaitWhile{[&] {
                                  ++whileChecks;
                                  return !open;
                                }},
                                "while", &done));
  EXPECT_EQ(untilChecks + whileChecks, 0);  // never at the co_await itself
  Steps(3);
  EXPECT_EQ(untilChecks, 3);
  EXPECT_EQ(whileChecks, 3);
  open = true;
  engine.Step();
  EXPECT_EQ(done, 2);
  engine.Step();
  // Three failed checks plus the one that let go make 4. The fifth step adds none, since a
  // finished wait is no longer looked at.
  EXPECT_EQ(untilChecks, 4);
  EXPECT_EQ(whileChecks, 4);
}

// ---------------------------------------------------------------------------------------------
// Starting and stopping

TEST_F(RoutineTest, StartRunsAtOnceUpToTheFirstWait) {
  Lines steps;
  RoutineHandle handle = host->StartRoutine([](Lines* out) -> Routine {
    out->push_back("before");
    co_await NextFrame{};
    out->push_back("after");
  }(&steps));
  EXPECT_EQ(steps, (Lines{"before"}));
  EXPECT_TRUE(handle.IsRunning());
  EXPECT_EQ(scheduler.RunningCount(), 1);
  // A NextFrame awaited before any step resumes in the very next step, here frame 0.
  engine.Step();
  EXPECT_EQ(steps, (Lines{"before", "after"}));
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(scheduler.RunningCount(), 0);

  // One that never waits is over when StartRoutine returns.
  RoutineHandle quick = host->StartRoutine([](Lines* out) -> Routine {
    out->push_back("quick");
    co_return;
  }(&steps));
  EXPECT_EQ(steps.back(), "quick");
  // Tells a routine that ran and finished from one that was refused: the first leaves a handle
  // that is not empty, the second an empty one. Neither is running.
  EXPECT_FALSE(quick.Empty());
  EXPECT_FALSE(quick.IsRunning());
  EXPECT_EQ(scheduler.RunningCount(), 0);
}

TEST_F(RoutineTest, StartIsRefusedOnInactiveOwnersTemplatesAndLooseComponents) {
  GameObject* inactive = world.CreateObject("Inactive");
  Host* onInactive = AddHost(inactive);
  inactive->SetActive(false);
  GameObject* parent = world.CreateObject("Parent");
  Host* underInactive = AddHost(world.CreateObject("Child", &parent->GetTransform()));
  // Deactivated after the child got its component, so the child's own active flag was not touched
  // and the refusal has to come from its parent.
  parent->SetActive(false);
  Host* onTemplate = AddHost(world.CreateTemplate("Template"));
  Host loose;
  struct Case {
    const char* name;
    Host* owner;
    const char* reason;
  };
  for (const Case& refused :
       {Case{"inactive object", onInactive, "inactive"}, Case{"inactive parent", underInactive, "inactive"},
        Case{"template", onTemplate, "template"}, Case{"component on no object", &loose, "not on an object"}}) {
    SCOPED_TRACE(refused.name);
    traces.clear();
    // Created anew per case, so the count of one line below belongs to this refusal alone.
    LogCapture capture;
    const RoutineHandle handle = refused.owner->StartRoutine(Parked(Tracker(&traces, "param"), &traces));
    EXPECT_TRUE(handle.Empty());
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(capture.LineCount(), 1);
    EXPECT_TRUE(capture.Contains("StartRoutine refused")) << capture.Text();
    EXPECT_TRUE(capture.Contains(refused.reason)) << capture.Text();
    EXPECT_EQ(traces, (Lines{"~param"}));  // the frame is gone and its body never ran
    EXPECT_EQ(scheduler.RunningCount(), 0);
  }
}

TEST_F(RoutineTest, StoppingDestroysTheFrameAndNeverResumes) {
  int resumes = 0;
  const RoutineHandle handle = host->StartRoutine(HoldForever(&traces, "local", &resumes));
  engine.Step();
  EXPECT_EQ(resumes, 1);
  host->StopRoutine(handle);
  // Checked before another step is made: the frame goes during StopRoutine itself, not at the next
  // pass.
  EXPECT_EQ(traces, (Lines{"~local"}));
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(scheduler.RunningCount(), 0);
  Steps(3);
  EXPECT_EQ(resumes, 1);
  // Stale and empty handles are harmless.
  host->StopRoutine(handle);
  host->StopRoutine(RoutineHandle{});
  EXPECT_EQ(traces, (Lines{"~local"}));
}

// Stops the routine named by *handle (possibly itself), notes what runs afterwards.
Routine StopThenWait(Host* host, const RoutineHandle* handle, Lines* traces, std::string name) {
  Tracker local(traces, name);
  co_await NextFrame{};
  // The handle is read through a pointer, and only after the first wait. When the routine is
  // created, StartRoutine has not yet returned the handle to be stored there.
  host->StopRoutine(*handle);
  // Reached even when the routine stopped itself: a running frame can't be destroyed under its own
  // feet, so the stop takes effect at the next co_await.
  traces->push_back(name + " went on after the stop");
  co_await NextFrame{};
  traces->push_back(name + " resumed after the stop");
}

TEST_F(RoutineTest, ARoutineStoppedFromInsideItselfEndsAtItsNextWait) {
  RoutineHandle self;
  // Passes the address of self before it is assigned. This works because the body first reads it
  // after its NextFrame, when the assignment is done.
  self = host->StartRoutine(StopThenWait(host, &self, &traces, "self"));
  engine.Step();
  EXPECT_EQ(traces, (Lines{"self went on after the stop", "~self"}));
  EXPECT_FALSE(self.IsRunning());
  Steps(2);
  EXPECT_EQ(traces.size(), 2u);
  EXPECT_EQ(scheduler.RunningCount(), 0);
}

TEST_F(RoutineTest, ARoutineStoppedByOneItStartedFinishesItsStretchAndEnds) {
  RoutineHandle starter;
  starter = host->StartRoutine([](Host* h, RoutineHandle* self, Lines* out) -> Routine {
    Tracker local(out, "starter");
    co_await NextFrame{};
    // The started routine runs at once, inside this stretch, and stops the one that started it.
    h->StartRoutine([](Host* owner, const RoutineHandle* victim, Lines* o) -> Routine {
      owner->StopRoutine(*victim);
      o->push_back("stopper ran");
      co_await NextFrame{};
      o->push_back("stopper resumed");
    }(h, self, out));
    out->push_back("starter went on");
    co_await NextFrame{};
    out->push_back("starter resumed");
  }(host, &starter, &traces));
  engine.Step();
  // The starter is suspended in the call to StartRoutine when it gets stopped. Its frame survives
  // until it reaches its own next wait, hence "~starter" after "starter went on".
  EXPECT_EQ(traces, (Lines{"stopper ran", "starter went on", "~starter"}));
  EXPECT_FALSE(starter.IsRunning());
  engine.Step();
  EXPECT_EQ(traces, (Lines{"stopper ran", "starter went on", "~starter", "stopper resumed"}));
  EXPECT_EQ(scheduler.RunningCount(), 0);
}

TEST_F(RoutineTest, ARoutineStoppedByAnEarlierOneInTheSamePassIsNotResumed) {
  int victimResumes = 0;
  RoutineHandle victim;
  // Started before the victim so that it waits first and is resumed first in the shared pass.
  host->StartRoutine(StopThenWait(host, &victim, &traces, "killer"));
  victim = host->StartRoutine(HoldForever(&traces, "victim", &victimResumes));
  engine.Step();
  EXPECT_EQ(victimResumes, 0);
  // The victim was due in this same pass, yet has 0 resumes. Its line comes before the killer's
  // because a waiting routine, unlike a running one, is destroyed inside the StopRoutine call.
  EXPECT_EQ(traces, (Lines{"~victim", "killer went on after the stop"}));
  engine.Step();
  EXPECT_EQ(traces, (Lines{"~victim", "killer went on after the stop", "killer resumed after the stop", "~killer"}));
  EXPECT_EQ(victimResumes, 0);
}

TEST_F(RoutineTest, StopAllStopsOnlyThisComponentsRoutines) {
  // Sits on the same object as host, so the test separates ownership by component from ownership
  // by object.
  Host* other = AddHost(object);
  int mine = 0;
  int theirs = 0;
  host->StartRoutine(HoldForever(&traces, "mine 1", &mine));
  host->StartRoutine(HoldForever(&traces, "mine 2", &mine));
  const RoutineHandle otherHandle = other->StartRoutine(HoldForever(&traces, "theirs", &theirs));
  {
    LogCapture capture;
    // A foreign handle is turned down with a log line, and the routine it names keeps running.
    host->StopRoutine(otherHandle);  // not this component's routine
    EXPECT_TRUE(capture.Contains("another component")) << capture.Text();
  }
  EXPECT_TRUE(otherHandle.IsRunning());
  host->StopAllRoutines();
  EXPECT_EQ(traces.size(), 2u);
  engine.Step();
  EXPECT_EQ(mine, 0);
  EXPECT_EQ(theirs, 1);
  EXPECT_EQ(scheduler.RunningCount(), 1);
}

// ---------------------------------------------------------------------------------------------
// Ownership

TEST_F(RoutineTest, DeactivatingTheOwnerStopsItsRoutines) {
  struct Case {
    const char* name;
    std::function<void(GameObject& parent, GameObject& owner)> act;
  };
  const std::vector<Case> cases = {
      {"owner deactivated", [](GameObject&, GameObject& owner) { owner.SetActive(false); }},
      {"parent deactivated", [](GameObject& parent, GameObject&) { parent.SetActive(false); }},
      {"owner deactivated and reactivated in one frame",
       [](GameObject&, GameObject& owner) {
         // Deactivation ends the routines right away, so switching the object back on in the same
         // frame finds nothing left to revive.
         owner.SetActive(false);
         owner.SetActive(true);
       }},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    GameObject* parent = world.CreateObject("Parent");
    GameObject* owner = world.CreateObject("Owner", &parent->GetTransform());
    Host* component = AddHost(owner);
    traces.clear();
    int resumes = 0;
    const RoutineHandle handle = component->StartRoutine(HoldForever(&traces, "local", &resumes));
    engine.Step();
    each.act(*parent, *owner);
    EXPECT_FALSE(handle.IsRunning());
    Steps(2);
    EXPECT_EQ(resumes, 1);
    EXPECT_EQ(traces, (Lines{"~local"}));
    EXPECT_EQ(scheduler.RunningCount(), 0);
    // The cases share the fixture's world. Destruction is deferred, so a step is needed to have
    // the objects gone before the next case starts.
    world.Destroy(parent);
    engine.Step();
  }
}

TEST_F(RoutineTest, DestroyingTheOwnerStopsItsRoutinesOnceItIsGone) {
  struct Case {
    const char* name;
    bool componentOnly;
  };
  for (const Case& each : {Case{"object destroyed", false}, Case{"component destroyed", true}}) {
    SCOPED_TRACE(each.name);
    GameObject* owner = world.CreateObject("Owner");
    Host* component = AddHost(owner);
    traces.clear();
    int timedResumes = 0;
    int endResumes = 0;
    int secondsResumes = 0;
    int conditionChecks = 0;
    // One routine per kind of wait: next frame, end of frame, timed and conditional. Each must be
    // dropped when the owner goes.
    const RoutineHandle timed = component->StartRoutine(HoldForever(&traces, "timed", &timedResumes));
    component->StartRoutine(NoteAround(component, EndOfFrame{}, "end", &endResumes));
    component->StartRoutine(NoteAround(component, WaitForSeconds{0.5f}, "seconds", &secondsResumes));
    component->StartRoutine(NoteAround(component, WaitUntil{[&conditionChecks] {
                                         ++conditionChecks;
                                         return false;
                                       }},
                                       "condition"));
    if (each.componentOnly) {
      world.Destroy(component);
    } else {
      world.Destroy(owner);
    }
    // Still alive during its last frame: resumed at step 5 and step 9, freed at step 10.
    engine.Step();
    EXPECT_EQ(timedResumes, 1);
    EXPECT_EQ(endResumes, 1);
    EXPECT_EQ(conditionChecks, 1);
    EXPECT_FALSE(timed.IsRunning());
    // 0.5 s is 30 frames of 1/60 s, so 40 steps run well past the time at which a leftover timer
    // would have fired.
    Steps(40);
    EXPECT_EQ(timedResumes, 1);
    EXPECT_EQ(secondsResumes, 0);
    EXPECT_EQ(conditionChecks, 1);  // a gone owner's condition is never evaluated
    EXPECT_EQ(traces, (Lines{"~timed"}));
    EXPECT_EQ(scheduler.RunningCount(), 0);
    TakeLog();
  }
}

// ---------------------------------------------------------------------------------------------
// Nested routines

Routine Inner(Host* host, Lines* traces, int frames) {
  Tracker local(traces, "inner");
  host->Note("inner start");
  // With frames at 0 the loop is skipped and the routine completes without suspending, a case the
  // nesting test uses.
  for (int i = 0; i < frames; ++i) co_await NextFrame{};
  host->Note("inner end");
}

Routine Outer(Host* host, Lines* traces, int innerFrames) {
  Tracker local(traces, "outer");
  host->Note("outer start");
  // Awaiting a Routine starts it at once and holds the outer one until it is finished. The inner
  // routine belongs to the outer one and counts as part of the same running routine.
  co_await Inner(host, traces, innerFrames);
  host->Note("outer after inner");
  co_await NextFrame{};
  host->Note("outer end");
}

TEST_F(RoutineTest, AnInnerRoutineRunsAtOnceAndTheOuterGoesOnInTheSamePass) {
  host->StartRoutine(Outer(host, &traces, 2));
  EXPECT_EQ(TakeLog(), (Lines{"f0 outer start", "f0 inner start"}));
  Steps(4);
  // With two inner frames, started before frame 0, the inner waits end in frames 0 and 1. The
  // outer goes on within frame 1's pass, and its own NextFrame then ends in frame 2.
  EXPECT_EQ(TakeLog(),
            (Lines{"f0 Update", "f0 LateUpdate", "f1 Update", "f1 inner end", "f1 outer after inner", "f1 LateUpdate",
                   "f2 Update", "f2 outer end", "f2 LateUpdate", "f3 Update", "f3 LateUpdate"}));
  EXPECT_EQ(traces, (Lines{"~inner", "~outer"}));
  EXPECT_EQ(scheduler.RunningCount(), 0);

  // An inner routine that never waits: the outer goes on without suspending.
  host->StartRoutine(Outer(host, &traces, 0));
  EXPECT_EQ(TakeLog(), (Lines{"f4 outer start", "f4 inner start", "f4 inner end", "f4 outer after inner"}));
}

TEST_F(RoutineTest, StoppingTheOuterWhileTheInnerWaitsDestroysInnermostFirst) {
  const RoutineHandle handle = host->StartRoutine(Outer(host, &traces, 100));
  engine.Step();
  host->StopRoutine(handle);
  EXPECT_EQ(traces, (Lines{"~inner", "~outer"}));
  TakeLog();
  Steps(2);
  // The log was emptied after frame 0. Plain hook lines in frames 1 and 2 show that neither
  // routine came back.
  EXPECT_EQ(TakeLog(), (Lines{"f1 Update", "f1 LateUpdate", "f2 Update", "f2 LateUpdate"}));
}

TEST_F(RoutineTest, TheOuterDoesNotGoOnWhenTheInnerDeactivatedTheOwner) {
  host->StartRoutine([](Host* h, Lines* out) -> Routine {
    Tracker local(out, "outer");
    co_await [](Host* owner) -> Routine {
      co_await NextFrame{};
      // The inner routine's last act stops the whole chain while it is still running. It then
      // completes, but the outer must not take over: its frame is destroyed at the co_await.
      owner->GetGameObject()->SetActive(false);
    }(h);
    out->push_back("outer went on");
  }(host, &traces));
  engine.Step();
  EXPECT_EQ(traces, (Lines{"~outer"}));
  EXPECT_EQ(scheduler.RunningCount(), 0);
}

// ---------------------------------------------------------------------------------------------
// Failures and tear-down

TEST_F(RoutineTest, ExceptionsEndTheirRoutineWithOneLogLine) {
  int survivorResumes = 0;
  host->StartRoutine(HoldForever(&traces, "survivor", &survivorResumes));
  LogCapture capture;
  // An inner routine's exception reaches the outer's co_await, where it can be caught.
  host->StartRoutine([](Lines* out) -> Routine {
    try {
      co_await [](Lines* o) -> Routine {
        Tracker local(o, "thrower");
        co_await NextFrame{};
        throw std::runtime_error("inner failed");
      }(out);
    } catch (const std::runtime_error& error) {
      out->push_back(std::string("caught ") + error.what());
    }
  }(&traces));
  // Uncaught, it ends the routine and is logged.
  const RoutineHandle uncaught = host->StartRoutine([](Lines* out) -> Routine {
    Tracker local(out, "uncaught");
    co_await NextFrame{};
    co_await [](Lines*) -> Routine {
      throw std::runtime_error("bubble pool empty");
      // Not reached, but needed: without a co_return or co_await the lambda would be an ordinary
      // function and throw at the call instead of through the Routine being awaited.
      co_return;
    }(out);
    out->push_back("after the throw");
  }(&traces));
  // A condition that throws ends its routine the same way.
  host->StartRoutine([](Lines* out) -> Routine {
    Tracker local(out, "condition");
    co_await WaitUntil{[]() -> bool { throw std::logic_error("bad condition"); }};
    out->push_back("after the condition");
  }(&traces));
  EXPECT_NO_THROW(Steps(3));
  // All of this happens in the first step, in wait order. "~thrower" comes before the caught line
  // because the inner locals are unwound before the exception reaches the outer's catch.
  EXPECT_EQ(traces, (Lines{"~thrower", "caught inner failed", "~uncaught", "~condition"}));
  // One line for the uncaught exception and one for the throwing condition. The exception caught
  // by the outer routine leaves no line.
  EXPECT_EQ(capture.LineCount(), 2) << capture.Text();
  EXPECT_TRUE(capture.Contains("\"Lamp\"")) << capture.Text();
  EXPECT_TRUE(capture.Contains("bubble pool empty")) << capture.Text();
  EXPECT_TRUE(capture.Contains("bad condition")) << capture.Text();
  EXPECT_FALSE(uncaught.IsRunning());
  // The survivor resumes in all three steps, so failures in the same pass don't cut the pass
  // short.
  EXPECT_EQ(survivorResumes, 3);
  EXPECT_EQ(scheduler.RunningCount(), 1);
}

TEST_F(RoutineTest, AConditionMayStopItsOwnRoutine) {
  RoutineHandle handle;
  handle = host->StartRoutine([](Host* h, RoutineHandle* self, Lines* out) -> Routine {
    Tracker local(out, "local");
    int checks = 0;  // the condition points into this frame
    // Captures by reference are valid here because the waiting coroutine frame holds the locals.
    // The frame must therefore outlive the call: after StopRoutine, the condition still increments
    // checks inside it.
    co_await WaitUntil{[&] {
      h->StopRoutine(*self);
      ++checks;
      // Yields true, so the wait is over by its own rule. The routine still must not resume,
      // because the stop wins.
      return checks > 0;
    }};
    out->push_back("resumed");
  }(host, &handle, &traces));
  engine.Step();
  EXPECT_EQ(traces, (Lines{"~local"}));
  EXPECT_EQ(scheduler.RunningCount(), 0);
}

// Unlike the fixture tests, this one needs the engine to go while traces and the handle are still
// there to be inspected, so both are declared outside the inner scope.
TEST(RoutineTeardownTest, DestroyingTheEngineDestroysEveryWaitingFrame) {
  Lines traces;
  RoutineHandle handle;
  {
    Engine engine;
    Host* owner = engine.GetWorld().CreateObject("Owner")->AddComponent<Host>();
    handle = owner->StartRoutine(HoldForever(&traces, "timed"));
    owner->StartRoutine([](Lines* out) -> Routine {
      Tracker local(out, "end of frame");
      for (;;) co_await EndOfFrame{};
    }(&traces));
    owner->StartRoutine(Outer(owner, &traces, 1000));
    owner->StartRoutine([](Lines* out) -> Routine {
      Tracker local(out, "condition");
      co_await WaitUntil{[] { return false; }};
    }(&traces));
    engine.Step();
    // One step has passed and each routine is waiting again, so the lines found later come from
    // the engine's destruction.
    EXPECT_TRUE(traces.empty());
  }
  // Four routines but five trackers, since the nested pair holds one in each of its two frames.
  EXPECT_EQ(traces.size(), 5u);
  for (const char* name : {"~timed", "~end of frame", "~inner", "~outer", "~condition"}) {
    EXPECT_NE(std::find(traces.begin(), traces.end(), name), traces.end()) << name;
  }
  // Inner before outer, whatever the order of the routines.
  EXPECT_LT(std::find(traces.begin(), traces.end(), "~inner"), std::find(traces.begin(), traces.end(), "~outer"));
  // A handle may outlive the engine that issued it and then reports that nothing is running.
  EXPECT_FALSE(handle.IsRunning());
}

}  // namespace
}  // namespace engine
