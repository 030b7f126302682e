// Scene objects: hooks, activation, templates, searches, destruction and scene loads.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"

namespace engine {
namespace {

// Records every hook into a shared log as "<label>.<Hook>".
class Recorder : public ComponentOf<Recorder> {
 public:
  Recorder(std::vector<std::string>* log, std::string label) : log_(log), label_(std::move(label)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) { log_->push_back(label_ + "." + hook); }
  // Not owned. A copy made by Instantiate writes through the same pointer under the same label, so
  // its hooks land in this log beside those of its source; the template test with a hidden child
  // relies on that.
  std::vector<std::string>* log_;
  std::string label_;
};

// Holds a value and a pointer into its own tree, to check copies are independent and remapped.
class Holder : public ComponentOf<Holder> {
 public:
  int value = 0;
  Holder* partner = nullptr;
  // Tells a template from its copy: the template's Holder is expected to stay at 0, while its copy
  // reaches 1 as soon as Instantiate returns.
  int awakeCount = 0;
  void Awake() override { ++awakeCount; }
  // Without this the copy's partner would still point into the source tree. The map turns it into
  // the matching Holder of the new tree. The partner may also be null here, as it is for the
  // Sprite's Holder in the template test.
  void RemapReferences(const CloneMap& map) override { partner = map.Map(partner); }
};

// Notes each fixed step as "<label>.Fixed"; with a gate, only while `open`.
class FixedStepper : public ComponentOf<FixedStepper> {
 public:
  FixedStepper(std::vector<std::string>* log, std::string label, bool gated)
      : log_(log), label_(std::move(label)), gated_(gated) {}
  bool open = false;
  void Awake() override {
    // Hands over the address of this instance's own member. Doing so in Awake means that a copy,
    // which runs its own Awake, registers its own flag instead of sharing its source's.
    if (gated_) SetFixedUpdateGate(&open);
  }
  void FixedUpdate() override { log_->push_back(label_ + ".Fixed"); }

 private:
  std::vector<std::string>* log_;
  std::string label_;
  bool gated_;
};

// The test framework builds a new fixture for each test, so a test starts with its own engine and
// world and an empty log.
class SceneTest : public ::testing::Test {
 protected:
  // Declared before the engine so it outlives the destruction hooks the engine runs when it goes.
  std::vector<std::string> log;
  Engine engine;
  // Members are initialised in the order they are declared, so this reference has to stay below
  // the engine it is taken from.
  World& world = engine.GetWorld();

  // Swaps the lines out, which leaves the log empty: an expectation then covers just the hooks
  // since the previous call. A call whose result is dropped throws away the lines of the set-up.
  std::vector<std::string> TakeLog() {
    std::vector<std::string> taken;
    taken.swap(log);
    return taken;
  }
};

using Lines = std::vector<std::string>;

// Awake and OnEnable run inside AddComponent, before any frame. Start waits for the first frame
// and is not repeated: two steps give one Start and two Updates.
TEST_F(SceneTest, HooksRunInLifecycleOrder) {
  GameObject* object = world.CreateObject("A");
  object->AddComponent<Recorder>(&log, "a");
  EXPECT_EQ(TakeLog(), (Lines{"a.Awake", "a.OnEnable"}));
  engine.Step();
  engine.Step();
  EXPECT_EQ(TakeLog(), (Lines{"a.Start", "a.Update", "a.Update"}));
}

TEST_F(SceneTest, InactiveObjectAwakesButWaitsForActivationToEnableAndStart) {
  GameObject* object = world.CreateObject("A");
  // Has to come before AddComponent. On an active object the component would be enabled at once,
  // as the test above shows, and there would be no delayed OnEnable to observe.
  object->SetActive(false);
  object->AddComponent<Recorder>(&log, "a");
  // A whole frame passes while the object is inactive, to show that being awake is not enough to
  // get Start or Update.
  engine.Step();
  EXPECT_EQ(TakeLog(), (Lines{"a.Awake"}));
  object->SetActive(true);
  engine.Step();
  EXPECT_EQ(TakeLog(), (Lines{"a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(SceneTest, ActivationHooksFireOnEveryActivationChange) {
  GameObject* parent = world.CreateObject("Parent");
  GameObject* child = world.CreateObject("Child", &parent->GetTransform());
  parent->AddComponent<Recorder>(&log, "p");
  Recorder* childRecorder = child->AddComponent<Recorder>(&log, "c");
  TakeLog();

  parent->SetActive(false);
  EXPECT_EQ(TakeLog(), (Lines{"p.OnDisable", "c.OnDisable"}));
  // The child lost its activity through the parent alone: its own flag is still on, which is why
  // the two queries give different answers.
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(child->ActiveSelf());

  child->SetActive(false);  // already inactive in the hierarchy: no hook
  // The child's own flag is off by now, so switching the parent back on reaches just the parent,
  // and the child's OnEnable waits for its own SetActive below.
  parent->SetActive(true);
  EXPECT_EQ(TakeLog(), (Lines{"p.OnEnable"}));
  child->SetActive(true);
  EXPECT_EQ(TakeLog(), (Lines{"c.OnEnable"}));

  childRecorder->SetEnabled(false);
  // Repeating the value a component already has must not fire a hook: three calls give two lines.
  childRecorder->SetEnabled(false);
  childRecorder->SetEnabled(true);
  EXPECT_EQ(TakeLog(), (Lines{"c.OnDisable", "c.OnEnable"}));

  // Moving under an inactive parent deactivates; moving back activates.
  GameObject* inactive = world.CreateObject("Inactive");
  inactive->SetActive(false);
  // The child's own flag stays on during both moves. What changes is its state in the hierarchy,
  // and that is what the hooks follow.
  child->GetTransform().SetParent(&inactive->GetTransform());
  child->GetTransform().SetParent(&parent->GetTransform());
  EXPECT_EQ(TakeLog(), (Lines{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(SceneTest, DisabledComponentIsNotUpdated) {
  GameObject* object = world.CreateObject("A");
  Recorder* recorder = object->AddComponent<Recorder>(&log, "a");
  engine.Step();
  recorder->SetEnabled(false);
  engine.Step();
  // Enabling again brings OnEnable but no second Start. Of the three frames, the first and the
  // third update the component and the second passes it over.
  recorder->SetEnabled(true);
  engine.Step();
  EXPECT_EQ(TakeLog(),
            (Lines{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.OnDisable", "a.OnEnable", "a.Update"}));
}

// A gated fixed step is skipped while its flag is false and keeps its place in the pass when it opens; a copy
// reads its own flag.
TEST_F(SceneTest, FixedUpdateGateSkipsTheStepWhileClosed) {
  // Made before "B", so it comes first in the pass. That place is what the test checks again after
  // the gate has been shut for a frame.
  FixedStepper* gated = world.CreateObject("A")->AddComponent<FixedStepper>(&log, "a", true);
  world.CreateObject("B")->AddComponent<FixedStepper>(&log, "b", false);
  // A step of 0.02 s is expected to bring one fixed step, so a line in the log stands for one
  // component's turn.
  engine.Step(0.02);
  EXPECT_EQ(TakeLog(), (Lines{"b.Fixed"}));
  gated->open = true;
  engine.Step(0.02);
  EXPECT_EQ(TakeLog(), (Lines{"a.Fixed", "b.Fixed"}));

  FixedStepper* copy = world.Instantiate(*gated->GetGameObject())->GetComponent<FixedStepper>();
  engine.Step(0.02);  // the copy starts
  TakeLog();
  // The two flags are set opposite ways. If the copy read its source's flag, no "a.Fixed" would
  // appear at all. Source and copy share the label, so the position tells them apart: the line
  // after "b.Fixed" belongs to the copy, which was made last.
  gated->open = false;
  copy->open = true;
  engine.Step(0.02);
  EXPECT_EQ(TakeLog(), (Lines{"b.Fixed", "a.Fixed"}));
}

TEST_F(SceneTest, TemplateCopiesAreIndependentAndRemapped) {
  GameObject* bubble = world.CreateTemplate("Bubble");
  // Parenting under a template root is enough to make the sprite part of the template, as
  // IsTemplate confirms below. Components added to the tree do not awake.
  GameObject* sprite = world.CreateObject("Sprite", &bubble->GetTransform());
  sprite->GetTransform().SetLocalPosition({0.5f, 0, 0});
  Holder* rootHolder = bubble->AddComponent<Holder>();
  Holder* spriteHolder = sprite->AddComponent<Holder>();
  rootHolder->value = 7;
  // A pointer from one object of the tree to another, the case that RemapReferences exists for.
  rootHolder->partner = spriteHolder;
  bubble->SetTag("Bubble");
  EXPECT_TRUE(sprite->IsTemplate());
  EXPECT_EQ(rootHolder->awakeCount, 0);
  // The tag is set on the template and carried to the copy, yet a tag search must not return the
  // template itself.
  EXPECT_EQ(world.FindWithTag("Bubble"), nullptr);

  GameObject* copy = world.Instantiate(*bubble, Vec3{2, 3, 0});
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->IsTemplate());
  Holder* copyHolder = copy->GetComponent<Holder>();
  GameObject* copySprite = copy->FindChild("Sprite");
  ASSERT_NE(copySprite, nullptr);
  EXPECT_EQ(copyHolder->value, 7);
  // Compares addresses: the copy's partner must be the Holder on the copy's own Sprite, not the
  // template's.
  EXPECT_EQ(copyHolder->partner, copySprite->GetComponent<Holder>());
  EXPECT_EQ(copyHolder->awakeCount, 1);
  // The root was placed at (2, 3, 0) and the sprite keeps its local offset of 0.5 in x, which
  // gives 2.5.
  EXPECT_EQ(copySprite->GetTransform().Position(), (Vec3{2.5f, 3, 0}));
  EXPECT_EQ(copy->Tag(), "Bubble");

  // From here the copy is changed and the template read back, so any value, name or placement
  // still shared between the two would show up as a change in the template.
  copyHolder->value = 9;
  copySprite->SetName("Changed");
  copySprite->GetTransform().SetLocalPosition({1, 1, 0});
  EXPECT_EQ(rootHolder->value, 7);
  EXPECT_EQ(sprite->Name(), "Sprite");
  EXPECT_EQ(sprite->GetTransform().LocalPosition(), (Vec3{0.5f, 0, 0}));
  EXPECT_EQ(rootHolder->partner, spriteHolder);
  EXPECT_EQ(rootHolder->awakeCount, 0);

  // A second copy is independent of the first.
  GameObject* second = world.Instantiate(*bubble);
  EXPECT_EQ(second->GetComponent<Holder>()->value, 7);
  EXPECT_NE(second->FindChild("Sprite"), nullptr);
}

TEST_F(SceneTest, InactiveTemplateChildStaysInactiveInCopy) {
  GameObject* original = world.CreateTemplate("T");
  GameObject* hidden = world.CreateObject("Hidden", &original->GetTransform());
  hidden->SetActive(false);
  hidden->AddComponent<Recorder>(&log, "h");
  GameObject* copy = world.Instantiate(*original);
  // Template and copy use the same label, so a single line also shows that the template's own
  // Recorder stayed silent. There is no OnEnable, because the child was copied with its active
  // flag off.
  EXPECT_EQ(TakeLog(), (Lines{"h.Awake"}));
  GameObject* copyHidden = copy->FindChild("Hidden");
  EXPECT_FALSE(copyHidden->ActiveInHierarchy());
  copyHidden->SetActive(true);
  EXPECT_EQ(TakeLog(), (Lines{"h.OnEnable"}));
}

// A component only its scene makes: copying it is an error that names it, and the copy goes without it.
class SceneOnly : public SceneComponentOf<SceneOnly> {
 public:
  // The name that the expected error text shows in brackets.
  static constexpr const char* kComponentName = "SceneOnly";
};

TEST_F(SceneTest, CopyingASceneOnlyComponentIsAnErrorNamingIt) {
  GameObject* original = world.CreateObject("Screen");
  original->AddComponent<SceneOnly>();
  original->AddComponent<Holder>();
  // Has to exist before Instantiate runs, so that the error is caught in it.
  LogCapture errors;
  GameObject* copy = world.Instantiate(*original);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<SceneOnly>(), nullptr);
  EXPECT_NE(copy->GetComponent<Holder>(), nullptr) << "the other components are copied";
  // The whole text is compared, so a second error, or one for the Holder, would fail the test too.
  EXPECT_EQ(errors.Text(),
            "error: Instantiate: \"Screen\" carries a component that only its scene makes (SceneOnly); the copy "
            "leaves it out\n");
}

TEST_F(SceneTest, SearchesByNameTagTypeAndPath) {
  GameObject* aim = world.CreateObject("AimLine");
  GameObject* body = world.CreateObject("LineBody", &aim->GetTransform());
  GameObject* line = world.CreateObject("Line", &body->GetTransform());
  line->AddComponent<Holder>();
  GameObject* camera = world.CreateObject("Camera");
  camera->SetTag("MainCamera");
  GameObject* hidden = world.CreateObject("Hidden");
  // Shares its tag and component type with the visible objects, so the counts below show whether
  // inactive ones are left out: 1 by default, 2 when inactive ones are asked for.
  hidden->SetTag("MainCamera");
  hidden->AddComponent<Holder>();
  hidden->SetActive(false);

  // The path is relative to the object asked, whose own name is not part of it, while a path given
  // to the world names the root as well.
  EXPECT_EQ(aim->FindChild("LineBody/Line"), line);
  EXPECT_EQ(aim->FindChild("LineBody/Missing"), nullptr);
  // An empty path finds nothing; it does not stand for the object itself.
  EXPECT_EQ(aim->FindChild(""), nullptr);
  // A name without a slash is matched at any depth: this object is two levels below its root.
  EXPECT_EQ(world.Find("Line"), line);
  EXPECT_EQ(world.Find("AimLine/LineBody/Line"), line);
  EXPECT_EQ(world.Find("LineBody/Line"), nullptr);  // a path starts at a root
  EXPECT_EQ(world.Find("Hidden"), nullptr);
  EXPECT_EQ(world.FindWithTag("MainCamera"), camera);
  EXPECT_EQ(world.FindAllWithTag("MainCamera").size(), 1u);
  EXPECT_EQ(world.FindObjectsOfType<Holder>().size(), 1u);
  EXPECT_EQ(world.FindObjectsOfType<Holder>(true).size(), 2u);
  EXPECT_EQ(aim->GetComponentInChildren<Holder>(), line->GetComponent<Holder>());

  // Switches off the object in the middle. The line's own flag stays on, but it is no longer
  // active in the hierarchy, and that is what the searches go by.
  body->SetActive(false);
  EXPECT_EQ(aim->FindChild("LineBody/Line"), line);  // children by path include inactive ones
  EXPECT_EQ(world.Find("Line"), nullptr);
  EXPECT_EQ(aim->GetComponentInChildren<Holder>(), nullptr);
  EXPECT_EQ(aim->GetComponentInChildren<Holder>(true), line->GetComponent<Holder>());
}

TEST_F(SceneTest, DestructionIsDeferredToTheEndOfTheFrame) {
  GameObject* parent = world.CreateObject("Parent");
  GameObject* child = world.CreateObject("Child", &parent->GetTransform());
  parent->AddComponent<Recorder>(&log, "p");
  child->AddComponent<Recorder>(&log, "c");
  engine.Step();
  TakeLog();

  // Refs are used because a raw pointer could not be examined once its object is gone, while Alive
  // can still be asked.
  Ref<GameObject> parentRef(parent);
  Ref<GameObject> childRef(child);
  world.Destroy(parent);
  // Asking twice must count once: the log below holds a single OnDisable and a single OnDestroy
  // for each object.
  world.Destroy(parent);
  EXPECT_TRUE(parentRef.Alive());
  // The request was made for the parent, and its child is marked with it at once, although nothing
  // has been destroyed yet.
  EXPECT_TRUE(child->IsPendingDestroy());
  EXPECT_TRUE(TakeLog().empty());
  // The hooks are expected in phases across the whole tree: OnDisable for parent and child first,
  // then OnDestroy for both, with the parent leading each time.
  engine.Step();
  // The frame still updates them; destruction comes at its end.
  EXPECT_EQ(TakeLog(), (Lines{"p.Update", "c.Update", "p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
  EXPECT_FALSE(parentRef.Alive());
  EXPECT_FALSE(childRef.Alive());
  EXPECT_EQ(world.ObjectCount(), 0);
}

TEST_F(SceneTest, DestroyingOneComponentKeepsTheObject) {
  GameObject* object = world.CreateObject("A");
  Recorder* recorder = object->AddComponent<Recorder>(&log, "a");
  object->AddComponent<Holder>();
  Ref<Recorder> ref(recorder);
  // Given a component, Destroy removes that component alone, again at the end of the frame: the
  // expected log still has its Start and Update before OnDisable and OnDestroy.
  world.Destroy(recorder);
  engine.Step();
  EXPECT_FALSE(ref.Alive());
  EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
  EXPECT_NE(object->GetComponent<Holder>(), nullptr);
  EXPECT_EQ(TakeLog(), (Lines{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.OnDisable", "a.OnDestroy"}));
}

// Destroys another object from its own OnDestroy, as cleanup code does.
class ChainDestroyer : public ComponentOf<ChainDestroyer> {
 public:
  GameObject* next = nullptr;
  void OnDestroy() override {
    // Runs while the world is already destroying things, so the request is added to work in
    // progress.
    if (next) GetGameObject()->GetWorld().Destroy(next);
  }
};

// One Step has to be enough. First goes at the end of the frame, its OnDestroy asks for Second,
// and Second must be gone before Step returns. Working through a list fixed beforehand would leave
// Second alive until the next frame.
TEST_F(SceneTest, DestructionRequestedDuringDestructionCompletesInTheSameFrame) {
  GameObject* first = world.CreateObject("First");
  GameObject* second = world.CreateObject("Second");
  first->AddComponent<ChainDestroyer>()->next = second;
  Ref<GameObject> secondRef(second);
  world.Destroy(first);
  engine.Step();
  EXPECT_FALSE(secondRef.Alive());
}

TEST_F(SceneTest, TransformComposesParentPlacement) {
  GameObject* parent = world.CreateObject("Parent");
  parent->GetTransform().SetLocalPosition({10, 0, 0});
  parent->GetTransform().SetLocalEulerAngles({0, 0, 90});
  parent->GetTransform().SetLocalScale({2, 2, 1});
  GameObject* child = world.CreateObject("Child", &parent->GetTransform());
  child->GetTransform().SetLocalPosition({1, 0, 0});
  // Scale comes first, then rotation, then the offset: (1, 0, 0) is scaled to (2, 0, 0), turned by
  // 90 degrees to (0, 2, 0) and moved to (10, 2, 0).
  const Vec3 world_position = child->GetTransform().Position();
  EXPECT_NEAR(world_position.x, 10.0f, 1e-5f);
  EXPECT_NEAR(world_position.y, 2.0f, 1e-5f);

  // Setting a world position takes the parent's placement back out: (4, 5, 0) less the offset is
  // (-6, 5, 0), turned back it is (5, 6, 0), and halved it is a local (2.5, 3, 0).
  child->GetTransform().SetPosition({4, 5, 0});
  const Vec3 back = child->GetTransform().Position();
  EXPECT_NEAR(back.x, 4.0f, 1e-5f);
  EXPECT_NEAR(back.y, 5.0f, 1e-5f);

  // Reparenting keeps the world placement by default, the local one on request.
  child->GetTransform().SetParent(nullptr);
  // Without a parent, local and world values are the same, so the position reads 4 and the scale
  // takes over the 2 it had from the parent.
  EXPECT_NEAR(child->GetTransform().LocalPosition().x, 4.0f, 1e-5f);
  EXPECT_NEAR(child->GetTransform().LocalScale().x, 2.0f, 1e-5f);
  // With false the local numbers stay and the world place gives way: x still reads 4, although the
  // object now stands at (0, 8, 0) in the world.
  child->GetTransform().SetParent(&parent->GetTransform(), false);
  EXPECT_NEAR(child->GetTransform().LocalPosition().x, 4.0f, 1e-5f);

  // A parent inside the object's own subtree is refused.
  parent->GetTransform().SetParent(&child->GetTransform());
  // The child hangs under this parent again, so accepting the call would have closed the hierarchy
  // into a loop.
  EXPECT_EQ(parent->GetTransform().Parent(), nullptr);
}

// World placements are kept between reads: every kind of change to a grandparent, a parent or the hierarchy shows
// in the next read of a grandchild that was read just before the change.
TEST_F(SceneTest, WorldPositionFollowsEveryChangeAfterARead) {
  struct Change {
    const char* name;
    // Plain function pointers, so the lambdas in the table cannot capture anything and work just
    // on the transforms passed to them.
    void (*apply)(Transform& grandparent, Transform& parent, Transform& other);
    Vec3 expected;
  };
  // The grandparent is at the origin, parent and child are each 1 along x from the object above,
  // and other is at -10. Moving the grandparent to 5 gives 5 + 1 + 1 = 7, scaling the parent by 3
  // gives 1 + 3 = 4, and hanging either ancestor under other gives -10 + 1 + 1 = -8.
  const Change changes[] = {
      {"grandparent moved",
       [](Transform& g, Transform&, Transform&) {
         g.SetLocalPosition({5, 0, 0});
       },
       {7, 0, 0}},
      {"parent moved in world",
       [](Transform&, Transform& p, Transform&) {
         p.SetPosition({0, 3, 0});
       },
       {1, 3, 0}},
      {"parent turned",
       [](Transform&, Transform& p, Transform&) {
         p.SetLocalEulerAngles({0, 0, 90});
       },
       {1, 1, 0}},
      {"parent scaled",
       [](Transform&, Transform& p, Transform&) {
         p.SetLocalScale({3, 3, 1});
       },
       {4, 0, 0}},
      {"parent moved under another, local kept",
       [](Transform&, Transform& p, Transform& o) { p.SetParent(&o, false); },
       {-8, 0, 0}},
      {"grandparent put under another, local kept",
       [](Transform& g, Transform&, Transform& o) { g.SetParent(&o, false); },
       {-8, 0, 0}},
      {"parent detached", [](Transform&, Transform& p, Transform&) { p.SetParent(nullptr, false); }, {2, 0, 0}},
  };
  for (const Change& change : changes) {
    // The objects are made anew for each row, so one change does not carry over into the next.
    GameObject* grandparent = world.CreateObject("Grandparent");
    GameObject* other = world.CreateObject("Other");
    other->GetTransform().SetLocalPosition({-10, 0, 0});
    GameObject* parent = world.CreateObject("Parent", &grandparent->GetTransform());
    parent->GetTransform().SetLocalPosition({1, 0, 0});
    GameObject* child = world.CreateObject("Child", &parent->GetTransform());
    child->GetTransform().SetLocalPosition({1, 0, 0});
    // This read matters beyond its check: it makes the child's placement one that has been worked
    // out and kept, which the change must then invalidate. Without it a stale value could not
    // show.
    EXPECT_EQ(child->GetTransform().Position(), (Vec3{2, 0, 0})) << change.name;
    change.apply(grandparent->GetTransform(), parent->GetTransform(), other->GetTransform());
    const Vec3 after = child->GetTransform().Position();
    EXPECT_NEAR(after.x, change.expected.x, 1e-5f) << change.name;
    EXPECT_NEAR(after.y, change.expected.y, 1e-5f) << change.name;
  }
}

TEST_F(SceneTest, SiblingOrderCanBeChanged) {
  GameObject* parent = world.CreateObject("Parent");
  GameObject* a = world.CreateObject("A", &parent->GetTransform());
  GameObject* b = world.CreateObject("B", &parent->GetTransform());
  GameObject* c = world.CreateObject("C", &parent->GetTransform());
  // The order goes from A, B, C to C, A, B here, and to C, B, A with the next line.
  c->GetTransform().SetAsFirstSibling();
  a->GetTransform().SetAsLastSibling();
  EXPECT_EQ(parent->GetTransform().GetChild(0), &c->GetTransform());
  EXPECT_EQ(parent->GetTransform().GetChild(1), &b->GetTransform());
  EXPECT_EQ(parent->GetTransform().GetChild(2), &a->GetTransform());
  // An index past the last child gives null.
  EXPECT_EQ(parent->GetTransform().GetChild(3), nullptr);
  EXPECT_EQ(a->GetTransform().GetSiblingIndex(), 2);
}

class SceneLoadTest : public SceneTest {
 protected:
  SceneManager& scenes = engine.Scenes();
  void SetUp() override {
    // A builder runs again at each load of its scene, and the name of the root it makes tells the
    // tests which scene is in the world.
    scenes.Register("Map", [](Engine& e) { e.GetWorld().CreateObject("MapRoot"); });
    scenes.Register("Game", [](Engine& e) { e.GetWorld().CreateObject("GameRoot"); });
  }
};

TEST_F(SceneLoadTest, LoadReplacesTheSceneAndKeepsPersistentObjects) {
  std::vector<std::string> loaded;
  scenes.AddSceneLoaded([&](const Scene& scene) { loaded.push_back(scene.Name()); });
  ASSERT_TRUE(scenes.LoadScene("Map"));
  // Made after the load, so it would go away with "Map" if it were not marked below. Its child is
  // not marked itself, and has to be kept through its parent.
  GameObject* managers = world.CreateObject("Managers");
  world.CreateObject("Child", &managers->GetTransform());
  world.DontDestroyOnLoad(managers);
  Ref<GameObject> mapRoot(world.Find("MapRoot"));
  ASSERT_TRUE(mapRoot.Alive());

  ASSERT_TRUE(scenes.LoadScene("Game"));
  EXPECT_FALSE(mapRoot.Alive());
  EXPECT_NE(world.Find("GameRoot"), nullptr);
  EXPECT_EQ(world.Find("Managers"), managers);
  EXPECT_NE(world.Find("Managers/Child"), nullptr);
  EXPECT_EQ(scenes.ActiveSceneName(), "Game");
  EXPECT_EQ(loaded, (Lines{"Map", "Game"}));
  // A name that was not registered is refused, and the running scene stays as it was.
  EXPECT_FALSE(scenes.LoadScene("Nowhere"));
  EXPECT_EQ(scenes.ActiveSceneName(), "Game");
}

// Requests a scene load from inside Update, as a screen controller does.
class Loader : public ComponentOf<Loader> {
 public:
  void Update() override {
    // The next line still writes to this component, which belongs to the scene being replaced. The
    // load therefore has to wait until the frame is over.
    if (!requested) GetEngine().Scenes().LoadScene("Game");
    requested = true;
  }
  bool requested = false;
};

TEST_F(SceneLoadTest, LoadRequestedDuringAFrameHappensAtItsEnd) {
  scenes.LoadScene("Map");
  world.CreateObject("Trigger")->AddComponent<Loader>();
  bool sawMapAfterUpdate = false;
  class Probe : public ComponentOf<Probe> {
   public:
    bool* flag = nullptr;
    // LateUpdate comes after the Updates of the frame, so finding the old root here shows that the
    // load requested in Update has not happened yet.
    void LateUpdate() override { *flag = GetGameObject()->GetWorld().Find("MapRoot") != nullptr; }
  };
  // The flag is set before the first frame, because LateUpdate writes through it without a check.
  world.CreateObject("Probe")->AddComponent<Probe>()->flag = &sawMapAfterUpdate;
  engine.Step();
  EXPECT_TRUE(sawMapAfterUpdate);
  EXPECT_EQ(scenes.ActiveSceneName(), "Game");
  EXPECT_EQ(world.Find("Probe"), nullptr);
}

// "Steps" is built in three steps; the second adds two more, which run before the third. Each step makes a
// Recorder, so the log shows which hooks ran while the scene was building.
class SteppedLoadTest : public SceneLoadTest {
 protected:
  void SetUp() override {
    SceneLoadTest::SetUp();
    scenes.RegisterSteps("Steps", [this](Engine& e, SceneSteps& steps) {
      const auto make = [this, &e](std::string name) {
        // The name is captured by value, since the returned step runs after this call is over.
        return [this, &e, name] {
          order.push_back(name);
          e.GetWorld().CreateObject(name)->AddComponent<Recorder>(&log, name);
        };
      };
      steps.Add(make("a"));
      // The local make is copied because the builder may have returned by the time the step runs
      // in a later frame. The step list is captured by reference, so it has to stay in place until
      // the last step is done.
      steps.Add([this, &steps, make] {
        make("b")();
        steps.Add(make("b1"));
        steps.Add(make("b2"));
        // Read when the step runs, so a test can set it after SetUp. By then b's object exists and
        // b1 and b2 are queued, which lets the failure test check that the object is removed and
        // the queued steps are dropped.
        if (failAt == "b") steps.Fail("b is broken");
      });
      steps.Add(make("c"));
      steps.AtActivation([this] { order.push_back("activate"); });
    });
  }
  // The steps in the order they ran, kept apart from the log, which holds the hooks of the objects
  // they made.
  std::vector<std::string> order;
  std::string failAt;
};

TEST_F(SteppedLoadTest, AsyncLoadRunsOneStepAFrameHoldsStartsUntilLiveAndCanBeHeld) {
  scenes.LoadScene("Map");
  std::vector<std::string> loaded;
  scenes.AddSceneLoaded([&](const Scene& scene) { loaded.push_back(scene.Name()); });
  std::shared_ptr<AsyncSceneLoad> load = scenes.LoadSceneAsync("Steps");
  ASSERT_NE(load, nullptr);
  // Set before the first frame, so that the load cannot go live by itself once its steps are done.
  load->SetAllowSceneActivation(false);
  int completed = 0;
  load->OnCompleted([&] { ++completed; });
  std::vector<float> progress;
  // Five frames do the steps; the other three show that the finished scene really waits.
  for (int i = 0; i < 8; ++i) {
    engine.Step();
    progress.push_back(load->Progress());
  }
  // Headless: one step a frame, progress 0.9 x the share of the steps known so far, never going back.
  EXPECT_EQ(order, (Lines{"a", "b", "b1", "b2", "c"}));
  // After the first frame one of three known steps is done, 0.3. The second step adds two more,
  // yet progress still rises, to 0.9 x 2 / 5 = 0.36.
  EXPECT_FLOAT_EQ(progress[0], 0.9f / 3.0f);
  EXPECT_FLOAT_EQ(progress[1], 0.9f * 2.0f / 5.0f);
  EXPECT_FLOAT_EQ(progress[4], 0.9f);
  for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
  // Built but held: awake, not started, the listeners not told, the old scene gone.
  EXPECT_FALSE(load->IsDone());
  EXPECT_TRUE(world.ActiveScene().Building());
  EXPECT_EQ(world.Find("MapRoot"), nullptr);
  EXPECT_EQ(std::count(log.begin(), log.end(), "a.Start"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "a.Awake"), 1);
  EXPECT_EQ(loaded, Lines{});

  load->SetAllowSceneActivation(true);
  engine.Step();
  EXPECT_TRUE(load->IsDone());
  EXPECT_FALSE(load->Failed());
  EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
  EXPECT_EQ(order.back(), "activate");
  EXPECT_EQ(loaded, Lines{"Steps"});
  EXPECT_FALSE(world.ActiveScene().Building());
  // Further frames give a repeated Start or completion call the chance to show; both counts must
  // stay at 1.
  engine.Step();
  engine.Step();
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "c.Start"), 1);
  EXPECT_EQ(scenes.LoadSceneAsync("Nowhere"), nullptr);
}

TEST_F(SteppedLoadTest, SyncLoadRunsEveryStepInOrderAtOnce) {
  // No frame is run in this test, so the whole build and the activation have to happen inside this
  // call.
  ASSERT_TRUE(scenes.LoadScene("Steps"));
  EXPECT_EQ(order, (Lines{"a", "b", "b1", "b2", "c", "activate"}));
  EXPECT_FALSE(world.ActiveScene().Building());
}

TEST_F(SteppedLoadTest, AFailedStepDiscardsTheHalfBuiltSceneLogsOnceAndLoadsTheFallback) {
  scenes.SetFallbackScene("Map");
  failAt = "b";
  for (const bool async : {false, true}) {
    SCOPED_TRACE(async ? "async" : "sync");
    order.clear();
    // Each round begins from "Game", so finding "Map" active afterwards shows that the fallback
    // was loaded and not just left over from the round before.
    scenes.LoadScene("Game");
    LogCapture capture;
    std::shared_ptr<AsyncSceneLoad> load;
    int completed = 0;
    if (async) {
      load = scenes.LoadSceneAsync("Steps");
      load->OnCompleted([&] { ++completed; });
      // Frames enough for a and b, one each, and for the fallback to come up after the failure.
      for (int i = 0; i < 4; ++i) engine.Step();
      EXPECT_TRUE(load->IsDone());
      EXPECT_TRUE(load->Failed());
      EXPECT_EQ(load->Error(), "b is broken");
      // A failed load is done, but it does not call the completion listener; Failed and Error are
      // how the caller learns of it.
      EXPECT_EQ(completed, 0);
    } else {
      scenes.LoadScene("Steps");
    }
    EXPECT_EQ(order, (Lines{"a", "b"}));
    EXPECT_EQ(scenes.ActiveSceneName(), "Map");
    EXPECT_NE(world.Find("MapRoot"), nullptr);
    // This object was made before the failure, so it shows that the half-built scene was cleared
    // away.
    EXPECT_EQ(world.Find("a"), nullptr);
    EXPECT_FALSE(world.ActiveScene().Building());
    EXPECT_EQ(capture.Text(), "error: scene \"Steps\" could not be built: b is broken; loading \"Map\"\n");
  }
}

// A clock that each step moves on by a fixed time, as if the step took that long.
TEST_F(SceneLoadTest, WithAClockAFrameRunsTheStepsThatFitInTheBudget) {
  ManualClock clock;
  scenes.SetBuildClock(&clock);
  struct Case {
    double stepSeconds;
    std::vector<int> stepsPerFrame;
  };
  // 8 steps. Budget 4 ms: 1.5 ms steps go two a frame (a third would end at 4.5 ms); 5 ms steps one a frame.
  // The longest frame only grows, so the longest steps come last.
  for (const Case& c : {Case{0.0015, {2, 2, 2, 2}}, Case{0.0001, {8}}, Case{0.005, {1, 1, 1, 1, 1, 1, 1, 1}}}) {
    SCOPED_TRACE(c.stepSeconds);
    int run = 0;
    // The builder and its steps refer to variables that last for one round. That is why the name
    // is registered afresh in each round and the load is run to its end before the round is over.
    scenes.RegisterSteps("Timed", [&](Engine&, SceneSteps& steps) {
      for (int i = 0; i < 8; ++i) steps.Add([&] { ++run; clock.Advance(c.stepSeconds); });
    });
    std::shared_ptr<AsyncSceneLoad> load = scenes.LoadSceneAsync("Timed");
    std::vector<int> perFrame;
    // The limit of 20 frames turns a load that never finishes into a failed comparison instead of
    // an endless loop.
    while (!load->IsDone() && perFrame.size() < 20) {
      const int before = run;
      engine.Step();
      perFrame.push_back(run - before);
    }
    EXPECT_EQ(perFrame, c.stepsPerFrame);
    // A step cannot be split, so the bound is the longer of the budget and one step: 4 ms for the
    // short steps, 5 ms for the 5 ms ones. The small addend allows for rounding.
    EXPECT_LE(scenes.LongestBuildFrameSeconds(), std::max(SceneManager::kBuildBudgetSeconds, c.stepSeconds) + 1e-9);
  }
}

}  // namespace
}  // namespace engine
