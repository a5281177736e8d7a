/*
 * Pins down the order in which the runtime calls a component over its life, and what happens when
 * callbacks switch, destroy, throw or quit while it is working. Recorders write their calls to a
 * log and can run a hook from inside one, so a test sets up a small world, steps frames and
 * compares the log with the expected list. A plain Destroy acts at once outside a frame and waits
 * for the frame's end inside one. Other tests cover single instances, the reset of static state,
 * and saves from start-up hooks sharing a commit.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "support/Recorder.h"
#include "support/TestWorld.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Ref;
using test::CallLog;
using test::Recorder;

TEST(Lifecycle, CallbacksOfOneObjectOverItsLife) {
    // Declared before the world, so it is destroyed after it and a callback that runs while the
    // world is torn down still has a log to write to.
    CallLog log;
    test::TestWorld world;
    GameObject* o = world.Object("A");
    o->AddComponent<Recorder>(log, "a");
    EXPECT_EQ(log, (CallLog{"a.Awake", "a.OnEnable"}));
    world.Frames(2);
    EXPECT_EQ(log, (CallLog{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.Update",
                            "a.LateUpdate"}));
    log.clear();
    o->SetActive(false);
    world.Frames(1);
    // Waking and starting are not repeated: coming back gives OnEnable and then the updates. The
    // frame spent inactive adds nothing.
    o->SetActive(true);
    world.Frames(1);
    EXPECT_EQ(log, (CallLog{"a.OnDisable", "a.OnEnable", "a.Update", "a.LateUpdate"}));
    log.clear();
    GameObject::Destroy(o);
    EXPECT_EQ(log, (CallLog{"a.OnDisable", "a.OnDestroy"}));
}

TEST(Lifecycle, InstantiatedHierarchyWakesAfterItsBuildParentsFirst) {
    CallLog log;
    test::TestWorld world;
    size_t callsDuringBuild = 99;
    GameObject* hidden = nullptr;
    auto prefab = [&](GameObject& root) {
        // The false leaves Update and LateUpdate out of the log, so the lists stay short; the hook
        // of such a recorder still runs on Update.
        root.AddComponent<Recorder>(log, "root1", false);
        GameObject* child = GameObject::Create("Child", &root);
        child->AddComponent<Recorder>(log, "child", false);
        hidden = GameObject::Create("Hidden", child);
        hidden->AddComponent<Recorder>(log, "hidden", false);
        hidden->SetActive(false);
        root.AddComponent<Recorder>(log, "root2", false);
        callsDuringBuild = log.size();
    };
    GameObject::Instantiate(prefab);
    EXPECT_EQ(callsDuringBuild, 0u);
    // Waking goes object by object: the root's two components, in the order they were added, then
    // the child's. Hidden was switched off in the build, so it waits for its own activation.
    EXPECT_EQ(log, (CallLog{"root1.Awake", "root1.OnEnable", "root2.Awake", "root2.OnEnable", "child.Awake",
                            "child.OnEnable"}));
    log.clear();
    world.Frames(1);
    // Starts follow the order in which the components were added over the whole build, so the
    // child's comes between the root's two, unlike the wakes above.
    EXPECT_EQ(log, (CallLog{"root1.Start", "child.Start", "root2.Start"}));
    log.clear();
    hidden->SetActive(true);
    EXPECT_EQ(log, (CallLog{"hidden.Awake", "hidden.OnEnable"}));

    log.clear();
    GameObject* shelf = world.Object("Shelf");
    shelf->SetActive(false);
    GameObject* item =
        GameObject::Instantiate([&](GameObject& o) { o.AddComponent<Recorder>(log, "item", false); }, shelf);
    EXPECT_EQ(item->parent(), shelf);
    EXPECT_TRUE(log.empty());
    shelf->SetActive(true);
    EXPECT_EQ(log, (CallLog{"item.Awake", "item.OnEnable"}));
}

struct Tree {
    GameObject *parent, *child, *grandchild, *elsewhere, *waiting;
    Recorder *p, *c, *g, *e, *w;
};

// Gives the cases three kinds of sleeper: Grand is off under active parents, Elsewhere is an
// inactive root, and Waiting is on but held back by Elsewhere. Their recorders are added after the
// switching, so g, e and w have not woken yet and their first activation shows an Awake, while p
// and c have had theirs.
Tree BuildTree(test::TestWorld& world, CallLog& log) {
    Tree t{};
    t.parent = world.Object("Parent");
    t.child = world.Object("Child", t.parent);
    t.grandchild = world.Object("Grand", t.child);
    t.grandchild->SetActive(false);
    t.elsewhere = world.Object("Elsewhere");
    t.elsewhere->SetActive(false);
    t.waiting = world.Object("Waiting", t.elsewhere);
    t.p = t.parent->AddComponent<Recorder>(log, "p", false);
    t.c = t.child->AddComponent<Recorder>(log, "c", false);
    t.g = t.grandchild->AddComponent<Recorder>(log, "g", false);
    t.e = t.elsewhere->AddComponent<Recorder>(log, "e", false);
    t.w = t.waiting->AddComponent<Recorder>(log, "w", false);
    return t;
}

// Checks the two derived flags down a whole subtree. An object's activeInHierarchy is passed on as
// parentActive for its children, so a flag left stale at one level shows there; the path in the
// trace names the object. Roots are called with true, as nothing above them can hold them back.
void ExpectConsistentActivation(GameObject& o, bool parentActive) {
    SCOPED_TRACE(o.Path());
    EXPECT_EQ(o.activeInHierarchy(), parentActive && o.activeSelf());
    for (auto* c : o.GetComponents<Component>())
        EXPECT_EQ(c->isActiveAndEnabled(), c->enabled() && o.activeInHierarchy());
    for (size_t i = 0; i < o.childCount(); ++i)
        ExpectConsistentActivation(*o.GetChild(i), o.activeInHierarchy());
}

TEST(Lifecycle, ActivationOfParentsAndChildren) {
    struct Case {
        const char* name;
        std::function<void(Tree&)> arrange;
        std::function<void(Tree&)> act;
        CallLog expected;
    };
    auto none = [](Tree&) {};
    const Case cases[] = {
        {"deactivating a parent disables it, then its children",
         none,
         [](Tree& t) { t.parent->SetActive(false); },
         {"p.OnDisable", "c.OnDisable"}},
        {"reactivating enables again without waking again",
         [](Tree& t) { t.parent->SetActive(false); },
         [](Tree& t) { t.parent->SetActive(true); },
         {"p.OnEnable", "c.OnEnable"}},
        {"a first activation wakes",
         none,
         [](Tree& t) { t.grandchild->SetActive(true); },
         {"g.Awake", "g.OnEnable"}},
        {"activating under an inactive parent waits for the parent",
         [](Tree& t) { t.parent->SetActive(false); },
         [](Tree& t) {
             // No call comes from this line, as Parent is still off. The walk from Parent then
             // finds Grand switched on and wakes it after its own parent has been enabled.
             t.grandchild->SetActive(true);
             t.parent->SetActive(true);
         },
         {"p.OnEnable", "c.OnEnable", "g.Awake", "g.OnEnable"}},
        {"moving under an inactive parent disables",
         none,
         [](Tree& t) { t.child->SetParent(t.elsewhere); },
         {"c.OnDisable"}},
        {"moving out from under an inactive parent wakes",
         none,
         [](Tree& t) { t.waiting->SetParent(t.parent); },
         {"w.Awake", "w.OnEnable"}},
        {"a component disabled while inactive stays quiet on reactivation",
         [](Tree& t) { t.parent->SetActive(false); },
         [](Tree& t) {
             // The component is already out of action, so this changes its flag without an
             // OnDisable, and the reactivation has to respect that flag.
             t.c->SetEnabled(false);
             t.parent->SetActive(true);
         },
         {"p.OnEnable"}},
        {"setting the same state again calls nothing", none, [](Tree& t) { t.parent->SetActive(true); }, {}},
        {"an inactive subtree moved under an active parent stays off until it is activated",
         none,
         [](Tree& t) {
             t.elsewhere->SetParent(t.child);
             t.elsewhere->SetActive(true);
         },
         {"e.Awake", "e.OnEnable", "w.Awake", "w.OnEnable"}},
        {"a parent's OnDisable switching a grandchild on is undone by the parent's walk",
         [](Tree& t) {
             // When p hears OnDisable its child is still active, so Grand really wakes inside the
             // hook. The walk goes on downwards afterwards and must read the children as they are
             // now: it disables c, then the g that was not on when the walk began.
             t.p->hook = [&t](const std::string& callback) {
                 if (callback == "OnDisable") t.grandchild->SetActive(true);
             };
         },
         [](Tree& t) { t.parent->SetActive(false); },
         {"p.OnDisable", "g.Awake", "g.OnEnable", "c.OnDisable", "g.OnDisable"}},
        {"an OnEnable deactivating its own object has the last word",
         [](Tree& t) {
             // Parent is switched off before the hook is set, so the OnEnable that fires it is the
             // one from the act. Once c has turned its object off, the walk above must not enable
             // it again.
             t.parent->SetActive(false);
             t.c->hook = [&t](const std::string& callback) {
                 if (callback == "OnEnable") t.child->SetActive(false);
             };
         },
         [](Tree& t) { t.parent->SetActive(true); },
         {"p.OnEnable", "c.OnEnable", "c.OnDisable"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CallLog log;
        test::TestWorld world;
        Tree tree = BuildTree(world, log);
        test.arrange(tree);
        log.clear();
        test.act(tree);
        EXPECT_EQ(log, test.expected);
        // The log alone would miss a flag that went wrong without a callback, so the whole tree is
        // checked too.
        for (GameObject* root : world.runtime().scenes().GetActiveScene().GetRootGameObjects())
            ExpectConsistentActivation(*root, true);
    }
}

// The component is held by a plain pointer because a Ref would turn null and could not be asked.
// Destroying the parent has to mark components further down too, both with Destroy, which acts at
// once here outside a frame, and with DestroyImmediate.
TEST(Lifecycle, ADestroyedComponentIsNoLongerActiveAndEnabled) {
    struct Case {
        const char* name;
        std::function<void(GameObject& parent, Component& onChild)> destroy;
    };
    const Case cases[] = {
        {"the component itself", [](GameObject&, Component& c) { GameObject::Destroy(&c); }},
        {"its object's parent", [](GameObject& parent, Component&) { GameObject::Destroy(&parent); }},
        {"its object's parent at once",
         [](GameObject& parent, Component&) { GameObject::DestroyImmediate(&parent); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CallLog log;
        test::TestWorld world;
        GameObject* parent = world.Object("Parent");
        GameObject* child = world.Object("Child", parent);
        Component* c = child->AddComponent<Recorder>(log, "c", false);
        world.Frames(1);
        ASSERT_TRUE(c->isActiveAndEnabled());
        // The memory stays until the end of the next frame.
        test.destroy(*parent, *c);
        EXPECT_TRUE(c->destroyed());
        EXPECT_FALSE(c->isActiveAndEnabled());
    }
}

TEST(Lifecycle, ComponentDisabledBeforeActivationWakesButStartsOnlyOnceEnabled) {
    CallLog log;
    test::TestWorld world;
    GameObject* o = world.Object("A");
    o->SetActive(false);
    auto* r = o->AddComponent<Recorder>(log, "a", false);
    // Waking depends on the object alone, so the disabled component still gets Awake when its
    // object is switched on. OnEnable and Start wait for the component itself, however many frames
    // go by.
    r->SetEnabled(false);
    o->SetActive(true);
    world.Frames(3);
    EXPECT_EQ(log, (CallLog{"a.Awake"}));
    r->SetEnabled(true);
    world.Frames(2);
    r->SetEnabled(false);
    r->SetEnabled(true);
    world.Frames(2);
    EXPECT_EQ(log, (CallLog{"a.Awake", "a.OnEnable", "a.Start", "a.OnDisable", "a.OnEnable"}));
}

TEST(Lifecycle, OnDestroyOnlyForAwokenComponents) {
    CallLog log;
    test::TestWorld world;
    GameObject* never = world.Object("Never");
    // Switched off before the component is added, so its Awake never runs and it gets no OnDestroy
    // to match. The other one has woken and was disabled before the log was cleared, which leaves
    // OnDestroy alone.
    never->SetActive(false);
    never->AddComponent<Recorder>(log, "never");
    GameObject* once = world.Object("Once");
    once->AddComponent<Recorder>(log, "once", false);
    once->SetActive(false);
    log.clear();
    GameObject::Destroy(never);
    GameObject::Destroy(once);
    EXPECT_EQ(log, (CallLog{"once.OnDestroy"}));
}

TEST(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    CallLog log;
    test::TestWorld world;
    GameObject* o = world.Object("A");
    auto* spawner = o->AddComponent<Recorder>(log, "spawner", false);
    spawner->hook = [&](const std::string& callback) {
        // The count is already 1 during the first frame. Awake and OnEnable run inside
        // AddComponent, but this frame's starts are over, so Start waits for the next frame, and
        // the new component gets no LateUpdate before it.
        if (callback == "Update" && engine::Time::frameCount == 1) o->AddComponent<Recorder>(log, "late");
    };
    world.Frames(1);
    EXPECT_EQ(log,
              (CallLog{"spawner.Awake", "spawner.OnEnable", "spawner.Start", "late.Awake", "late.OnEnable"}));
    log.clear();
    world.Frames(1);
    EXPECT_EQ(log, (CallLog{"late.Start", "late.Update", "late.LateUpdate"}));
}

// The Start and Update calls of a frame, in the order they ran.
CallLog StartsAndUpdates(const CallLog& log) {
    CallLog out;
    for (const std::string& entry : log)
        if (entry.ends_with(".Start") || entry.ends_with(".Update")) out.push_back(entry);
    return out;
}

// One Update turning others off or on: those it turns on later in the order still run in this
// frame, those before it wait for the next one, and every frame keeps the order the components
// were added in, however often they left and came back.
TEST(Lifecycle, UpdatesKeepTheirOrderWhileComponentsAreTurnedOffAndOn) {
    struct World {
        GameObject* o[3];
        Recorder* r[3];
    };
    struct Case {
        const char* name;
        // Runs after two frames, or before the first when `fromTheStart`.
        std::function<void(World&)> before;
        // Runs inside the Update of component `who` (0 to 2) in the frame under test.
        std::function<void(int who, World&)> during;
        CallLog frame, next;
        bool fromTheStart = false;
    };
    auto nothing = [](World&) {};
    const Case cases[] = {
        {"the first disabled and enabled again by the second",
         nothing,
         [](int who, World& w) {
             // By the time b runs, a has had its Update. Leaving and coming back must not earn it
             // a second one in the same pass, nor move it to the end of the order.
             if (who != 1) return;
             w.r[0]->SetEnabled(false);
             w.r[0]->SetEnabled(true);
         },
         {"a.Update", "b.Update", "c.Update"},
         {"a.Update", "b.Update", "c.Update"}},
        {"the last disabled by the first",
         nothing,
         [](int who, World& w) {
             if (who == 0) w.r[2]->SetEnabled(false);
         },
         {"a.Update", "b.Update"},
         {"a.Update", "b.Update"}},
        {"the last disabled and enabled again by the first",
         nothing,
         [](int who, World& w) {
             if (who != 0) return;
             w.r[2]->SetEnabled(false);
             w.r[2]->SetEnabled(true);
         },
         {"a.Update", "b.Update", "c.Update"},
         {"a.Update", "b.Update", "c.Update"}},
        {"the first, disabled before the frame, enabled by the second",
         [](World& w) { w.r[0]->SetEnabled(false); },
         [](int who, World& w) {
             if (who == 1) w.r[0]->SetEnabled(true);
         },
         {"b.Update", "c.Update"},
         {"a.Update", "b.Update", "c.Update"}},
        {"the last, disabled before the frame, enabled by the first",
         [](World& w) { w.r[2]->SetEnabled(false); },
         [](int who, World& w) {
             if (who == 0) w.r[2]->SetEnabled(true);
         },
         {"a.Update", "b.Update", "c.Update"},
         {"a.Update", "b.Update", "c.Update"}},
        {"the middle object deactivated by the first, reactivated by the last",
         nothing,
         [](int who, World& w) {
             // b is off when its turn comes and on again only after it has been passed over, so it
             // misses this frame and returns between the other two.
             if (who == 0) w.o[1]->SetActive(false);
             if (who == 2) w.o[1]->SetActive(true);
         },
         {"a.Update", "c.Update"},
         {"a.Update", "b.Update", "c.Update"}},
        {"the first disabling itself",
         nothing,
         [](int who, World& w) {
             if (who == 0) w.r[0]->SetEnabled(false);
         },
         {"a.Update", "b.Update", "c.Update"},
         {"b.Update", "c.Update"}},
        {"the first on an object inactive since before its Start, activated by the second",
         [](World& w) { w.o[0]->SetActive(false); },
         [](int who, World& w) {
             // This one has not started yet, and the starts of the frame are done when b switches
             // it on. Its Start and first Update therefore come together in the next frame.
             if (who == 1) w.o[0]->SetActive(true);
         },
         {"b.Update", "c.Update"},
         {"a.Start", "a.Update", "b.Update", "c.Update"},
         true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CallLog log;
        test::TestWorld world;
        World w{};
        const char* ids[] = {"a", "b", "c"};
        bool underTest = false;
        for (int i = 0; i < 3; ++i) {
            w.o[i] = world.Object(ids[i]);
            w.r[i] = w.o[i]->AddComponent<Recorder>(log, ids[i]);
            // The index is copied because the hook runs long after the loop has moved on; the flag
            // is shared, so the hook does nothing until the frame under test.
            w.r[i]->hook = [&, i](const std::string& callback) {
                if (underTest && callback == "Update") test.during(i, w);
            };
        }
        // Two frames would give a its Start, so the case that needs it unstarted makes its change
        // first. A quiet frame follows the change in either case, and the log is cleared after it,
        // so effects of the change itself stay out of the comparison.
        if (test.fromTheStart) test.before(w);
        world.Frames(2);
        if (!test.fromTheStart) test.before(w);
        world.Frames(1);
        log.clear();
        underTest = true;
        world.Frames(1);
        underTest = false;
        EXPECT_EQ(StartsAndUpdates(log), test.frame);
        log.clear();
        world.Frames(1);
        EXPECT_EQ(StartsAndUpdates(log), test.next);
    }
}

TEST(Lifecycle, DestroyedInTheMiddleOfAFrame) {
    struct Scene {
        GameObject *a, *b, *c;
        Recorder *ra, *rb, *rc;
    };
    struct Case {
        const char* name;
        std::function<void(Scene&)> act;  // from a's first Update
        const char* gone;
        int objectsLeft;
        CallLog frame;
    };
    const Case cases[] = {
        {"a component waits for the end of the frame",
         [](Scene& s) { GameObject::Destroy(s.rb); },
         "b",
         3,
         {"a.Update", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate", "b.OnDisable",
          "b.OnDestroy"}},
        {"an object waits for the end of the frame",
         [](Scene& s) { GameObject::Destroy(s.b); },
         "b",
         2,
         {"a.Update", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate", "b.OnDisable",
          "b.OnDestroy"}},
        {"an object destroyed immediately misses the rest of the frame",
         [](Scene& s) { GameObject::DestroyImmediate(s.b); },
         "b",
         2,
         {"a.Update", "b.OnDisable", "b.OnDestroy", "c.Update", "a.LateUpdate", "c.LateUpdate"}},
        {"a component destroying its own object finishes its frame",
         [](Scene& s) { GameObject::Destroy(s.a); },
         "a",
         2,
         {"a.Update", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate", "a.OnDisable",
          "a.OnDestroy"}},
        {"a component destroying its own object at once may still read itself",
         [](Scene& s) {
             // The Update that runs this belongs to the destroyed component and is still on the
             // stack. OnDisable and OnDestroy have been called when this returns, but the memory
             // has to stay readable until that Update is done.
             GameObject::DestroyImmediate(s.a);
             EXPECT_TRUE(s.ra->destroyed());
             EXPECT_TRUE(s.a->destroyed());
         },
         "a",
         2,
         {"a.Update", "a.OnDisable", "a.OnDestroy", "b.Update", "c.Update", "b.LateUpdate", "c.LateUpdate"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CallLog log;
        test::TestWorld world;
        Scene s{world.Object("A"), world.Object("B"), world.Object("C")};
        s.ra = s.a->AddComponent<Recorder>(log, "a");
        s.rb = s.b->AddComponent<Recorder>(log, "b");
        s.rc = s.c->AddComponent<Recorder>(log, "c");
        world.Frames(1);
        s.ra->hook = [&](const std::string& callback) {
            // One frame has passed when the hook is set, so the action falls in the next, and the
            // count keeps it from running again in the third.
            if (callback == "Update" && engine::Time::frameCount == 2) test.act(s);
        };
        Ref<GameObject> refs[] = {s.a, s.b, s.c};
        log.clear();
        world.Frames(1);
        EXPECT_EQ(log, test.frame);
        log.clear();
        world.Frames(1);
        // A search backwards from position 0 can match only at the start, so this says that no
        // line of the following frame begins with the name of the one destroyed.
        for (auto& line : log) EXPECT_NE(line.rfind(std::string(test.gone) + ".", 0), 0u) << line;
        int alive = 0;
        for (auto& ref : refs) alive += ref ? 1 : 0;
        EXPECT_EQ(alive, test.objectsLeft);
    }
}

TEST(Lifecycle, DelayedDestroyCountsScaledTime) {
    struct Case {
        double delaySeconds;
        double timeScale;
        int framesAlive;  // frames after which it is still there; -1: never destroyed
    };
    // The rows fit frames of 1/60 s: half a second at scale 1 is used up in the 30th frame, so the
    // object outlives 29. One second at scale 2 takes the same 30, at scale 0.5 it takes 120, and
    // at scale 0 no time passes for the delay.
    const Case cases[] = {{0.5, 1, 29}, {1, 2, 29}, {1, 0.5, 119}, {1, 0, -1}};
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.delaySeconds << " s at scale " << test.timeScale);
        CallLog log;
        test::TestWorld world;
        // Set after the world is made, because a new world starts with the scale back at 1.
        engine::Time::timeScale = test.timeScale;
        GameObject* o = world.Object("Doomed");
        o->AddComponent<Recorder>(log, "d", false);
        Ref<GameObject> ref(o);
        GameObject::Destroy(o, test.delaySeconds);
        int frames = test.framesAlive < 0 ? 300 : test.framesAlive;
        world.Frames(frames);
        EXPECT_TRUE(ref);
        if (test.framesAlive < 0) continue;
        world.Frames(1);
        EXPECT_FALSE(ref);
        EXPECT_EQ(std::count(log.begin(), log.end(), "d.OnDestroy"), 1);
    }
}

TEST(Lifecycle, DestroyAsksForTheEarliestTime) {
    test::TestWorld world;
    GameObject* o = world.Object("Doomed");
    Ref<GameObject> ref(o);
    // Leaves a request five seconds off. The second call asks for now, and the earlier time
    // counts: outside a frame the object is gone as it returns.
    GameObject::Destroy(o, 5);
    world.Frames(1);
    EXPECT_TRUE(ref);
    GameObject::Destroy(o);
    EXPECT_FALSE(ref);
}

// ---- single instances ----

struct Marker : Component {};

// A component that may exist once, kept in ins. Awake puts in the claim under one of three rules,
// and OnDestroy gives the place back. The names collected by Start show whether a losing copy got
// as far as starting.
struct Manager : Component {
    static inline Manager* ins = nullptr;
    static inline std::vector<std::string> startedOn;
    enum class Rule { FirstDestroysObject, FirstDestroysComponent, Newest } rule;
    explicit Manager(Rule r) : rule(r) {}
    void Awake() override {
        if (rule == Rule::Newest) {
            engine::ClaimNewestInstance(ins, this);
        } else {
            engine::ClaimFirstInstance(ins, this,
                                       rule == Rule::FirstDestroysObject
                                           ? engine::DuplicateRule::DestroyObject
                                           : engine::DuplicateRule::DestroyComponent);
        }
    }
    void Start() override { startedOn.push_back(gameObject().name()); }
    // The losing copy comes through here too, and ins must still hold the winner afterwards, so
    // releasing has an effect only for the instance that holds the place.
    void OnDestroy() override { engine::ReleaseInstance(ins, this); }
};
engine::StaticReset resetManager([] {
    Manager::ins = nullptr;
    Manager::startedOn.clear();
});

// The Marker is there to tell the two kinds of removal apart: it survives when only the Manager is
// destroyed and goes when the object does. Adding the Manager wakes it, so the claim has been made
// when this returns.
GameObject* MakeManager(const std::string& name, Manager::Rule rule) {
    GameObject* o = GameObject::Create(name);
    o->AddComponent<Marker>();
    o->AddComponent<Manager>(rule);
    return o;
}

TEST(SingleInstance, FirstWinsAndNewestWins) {
    using Rule = Manager::Rule;
    struct Case {
        const char* name;
        Rule rule;
        // Inside a frame the loser stays until the frame ends, outside it goes during the claim;
        // the result after three frames must be the same.
        bool secondInsideFrame;
    };
    const Case cases[] = {
        {"first wins, the copy's object goes (outside a frame)", Rule::FirstDestroysObject, false},
        {"first wins, the copy's object goes (inside a frame)", Rule::FirstDestroysObject, true},
        {"first wins, only the copy's component goes (outside a frame)", Rule::FirstDestroysComponent, false},
        {"first wins, only the copy's component goes (inside a frame)", Rule::FirstDestroysComponent, true},
        {"newest wins, the earlier component goes (outside a frame)", Rule::Newest, false},
        {"newest wins, the earlier component goes (inside a frame)", Rule::Newest, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CallLog log;
        test::TestWorld world;
        GameObject* first = MakeManager("First", test.rule);
        Ref<Manager> firstManager(first->GetComponent<Manager>());
        Ref<GameObject> second;
        Ref<Manager> secondManager;
        auto makeSecond = [&] {
            GameObject* o = MakeManager("Second", test.rule);
            second = Ref<GameObject>(o);
            secondManager = Ref<Manager>(o->GetComponent<Manager>());
        };
        if (test.secondInsideFrame) {
            auto* spawner = world.Object("Spawner")->AddComponent<Recorder>(log, "s");
            spawner->hook = [&](const std::string& cb) {
                if (cb == "Update" && engine::Time::frameCount == 1) makeSecond();
            };
        } else {
            makeSecond();
        }
        world.Frames(3);

        ASSERT_TRUE(first);
        if (test.rule == Rule::Newest) {
            EXPECT_FALSE(firstManager);
            ASSERT_TRUE(secondManager);
            EXPECT_EQ(Manager::ins, secondManager.get());
            EXPECT_NE(first->GetComponent<Marker>(), nullptr);
        } else {
            EXPECT_EQ(Manager::ins, firstManager.get());
            EXPECT_FALSE(secondManager);
            EXPECT_EQ(static_cast<bool>(second), test.rule == Rule::FirstDestroysComponent);
            if (second) {
                EXPECT_NE(second->GetComponent<Marker>(), nullptr);
            }
            // Made in the Update of frame 1, the copy would start in frame 2, but it is destroyed
            // at the end of frame 1 and so is never started.
            EXPECT_EQ(std::count(Manager::startedOn.begin(), Manager::startedOn.end(), "Second"), 0);
        }
        GameObject::Destroy(Manager::ins);
        EXPECT_EQ(Manager::ins, nullptr);
    }
}

// ---- class-level state ----

int registeredCounter = 0;
engine::StaticReset resetCounter([] { registeredCounter = 0; });

TEST(Statics, ResetAllRestoresEngineAndRegisteredState) {
    registeredCounter = 5;
    engine::Time::timeScale = 0;
    engine::Time::frameCount = 99;
    engine::Time::time = 12;
    engine::Screen::SetResolution(10, 20);
    engine::Input::multiTouchEnabled = false;
    // Moves the generator off its initial seed. The draw after one reset must match the draw after
    // the next, and from a range of about 2^30 values two unrelated draws would hardly agree.
    engine::Random::InitState(7);
    engine::Statics::ResetAll();
    int firstDraw = engine::Random::Range(0, 1 << 30);
    engine::Statics::ResetAll();
    EXPECT_EQ(registeredCounter, 0);
    EXPECT_EQ(engine::Time::timeScale, 1);
    EXPECT_EQ(engine::Time::frameCount, 0);
    EXPECT_EQ(engine::Time::time, 0);
    EXPECT_EQ(engine::Screen::width, 1080);
    EXPECT_EQ(engine::Screen::height, 1920);
    EXPECT_TRUE(engine::Input::multiTouchEnabled);
    EXPECT_EQ(engine::Random::Range(0, 1 << 30), firstDraw);
}

TEST(Statics, EachWorldStartsFromScratch) {
    {
        test::TestWorld world;
        world.Frames(5);
        engine::Time::timeScale = 0;
    }
    test::TestWorld world;
    EXPECT_EQ(engine::Time::frameCount, 0);
    EXPECT_EQ(engine::Time::timeScale, 1);
    EXPECT_EQ(engine::Time::realtimeSinceStartup, 0);
}

// ---- callbacks that fail or change the tree under the runtime ----

struct Thrower : Component {
    std::string failIn;
    explicit Thrower(std::string f) : failIn(std::move(f)) {}
    // Every override hands over its own name, and the one equal to failIn throws, so one type
    // covers a failure in each callback.
    void Fail(const char* callback) {
        if (failIn == callback) throw std::runtime_error("boom");
    }
    void Awake() override { Fail("Awake"); }
    void OnEnable() override { Fail("OnEnable"); }
    void Start() override { Fail("Start"); }
    void Update() override { Fail("Update"); }
    void LateUpdate() override { Fail("LateUpdate"); }
    void OnDisable() override { Fail("OnDisable"); }
    void OnDestroy() override { Fail("OnDestroy"); }
};

TEST(Lifecycle, AFailingCallbackIsLoggedAndTheRestGoesOn) {
    // Two frames, a deactivation and reactivation, a destroy, one more frame.
    const std::pair<const char*, size_t> cases[] = {{"Awake", 1},    {"OnEnable", 2},   {"Start", 1},
                                                    {"Update", 2},   {"LateUpdate", 2}, {"OnDisable", 2},
                                                    {"OnDestroy", 1}};
    // The counts follow from those steps: OnEnable runs on adding and on reactivation, OnDisable
    // on deactivation and on the destroy, and the updates in the first two frames. Awake and Start
    // count once, so a call that threw is not tried again.
    for (auto [callback, failures] : cases) {
        SCOPED_TRACE(callback);
        CallLog log;
        test::TestWorld world;
        // Has to exist before the component is added, since a failing Awake or OnEnable is logged
        // from inside AddComponent.
        engine::LogCapture capture;
        world.Object("Healthy")->AddComponent<Recorder>(log, "h");
        GameObject* bad = world.Object("Bad");
        auto* thrower = bad->AddComponent<Thrower>(callback);
        Ref<GameObject> badRef(bad);
        world.Frames(2);
        bad->SetActive(false);
        bad->SetActive(true);
        GameObject::Destroy(bad);
        world.Frames(1);
        EXPECT_FALSE(badRef);
        std::string expected = std::string("Thrower.") + callback + " on 'Bad' failed: boom";
        EXPECT_TRUE(capture.Contains(expected)) << expected;
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), failures);
        EXPECT_EQ(std::count(log.begin(), log.end(), "h.Update"), 3);
        (void)thrower;
    }
}

TEST(Lifecycle, AwakeDeactivatingItsObjectHoldsBackTheRest) {
    CallLog log;
    test::TestWorld world;
    GameObject* o = world.Object("A");
    o->SetActive(false);
    GameObject* child = world.Object("Child", o);
    auto* first = o->AddComponent<Recorder>(log, "first", false);
    o->AddComponent<Recorder>(log, "second", false);
    child->AddComponent<Recorder>(log, "child", false);
    first->hook = [&](const std::string& callback) {
        // Switching off in the middle of the activation stops it there: first gets no OnEnable,
        // and neither second nor the child wakes.
        if (callback == "Awake") o->SetActive(false);
    };
    o->SetActive(true);
    EXPECT_EQ(log, (CallLog{"first.Awake"}));
    EXPECT_FALSE(child->activeInHierarchy());
    log.clear();
    // Takes up where the activation broke off. The first component is not woken again, so its hook
    // stays quiet and the rest goes through.
    o->SetActive(true);
    EXPECT_EQ(
        log, (CallLog{"first.OnEnable", "second.Awake", "second.OnEnable", "child.Awake", "child.OnEnable"}));
}

TEST(Lifecycle, ChildDestroyingItsParentWhileBeingActivated) {
    CallLog log;
    test::TestWorld world;
    GameObject* parent = world.Object("P");
    parent->SetActive(false);
    GameObject* c1 = world.Object("C1", parent);
    GameObject* c2 = world.Object("C2", parent);
    parent->AddComponent<Recorder>(log, "p", false);
    auto* r1 = c1->AddComponent<Recorder>(log, "c1", false);
    c2->AddComponent<Recorder>(log, "c2", false);
    r1->hook = [&](const std::string& callback) {
        // Pulls down the tree that the activation is still walking. C1 has woken but not been
        // enabled, so it gets OnDestroy without OnDisable; p was enabled and gets both; C2 had not
        // woken and logs nothing.
        if (callback == "Awake") GameObject::DestroyImmediate(parent);
    };
    Ref<GameObject> refs[] = {parent, c1, c2};
    parent->SetActive(true);
    EXPECT_EQ(log,
              (CallLog{"p.Awake", "p.OnEnable", "c1.Awake", "c1.OnDestroy", "p.OnDisable", "p.OnDestroy"}));
    for (auto& ref : refs) EXPECT_FALSE(ref);
    world.Frames(2);
    EXPECT_EQ(world.runtime().liveComponentCount(), 0u);
}

TEST(Lifecycle, OnDestroyAddingToTheDyingObject) {
    CallLog log;
    test::TestWorld world;
    GameObject* o = world.Object("A");
    auto* r = o->AddComponent<Recorder>(log, "a", false);
    r->hook = [&](const std::string& callback) {
        if (callback != "OnDestroy") return;
        // Both additions are made on an object whose end has already begun, so they must go with
        // it instead of staying behind as live components.
        world.Object("LateChild", o)->AddComponent<Recorder>(log, "child", false);
        o->AddComponent<Recorder>(log, "extra", false);
    };
    log.clear();
    GameObject::Destroy(o);
    world.Frames(1);
    EXPECT_EQ(world.runtime().liveComponentCount(), 0u);
    EXPECT_EQ(GameObject::Find("A"), nullptr);
}

}  // namespace

namespace {

TEST(Lifecycle, QuitIsSignalledAfterTheFrameAndEndsTheRun) {
    CallLog log;
    test::TestWorld world;
    auto* r = world.Object("A")->AddComponent<Recorder>(log, "a");
    r->hook = [&](const std::string& callback) {
        // Quit is a request: the frame goes on to LateUpdate, the signal comes after it, and the
        // three frames left of the five are not run.
        if (callback == "Update" && engine::Time::frameCount == 2) engine::Application::Quit();
    };
    world.Frames(5);
    EXPECT_EQ(engine::Time::frameCount, 2);
    EXPECT_TRUE(world.runtime().quitRequested());
    EXPECT_EQ(log.back(), "a.Quit");
    EXPECT_EQ(log[log.size() - 2], "a.LateUpdate");
}

TEST(Lifecycle, SteppingFromInsideACallbackIsRefused) {
    CallLog log;
    test::TestWorld world;
    engine::LogCapture capture;
    auto* r = world.Object("A")->AddComponent<Recorder>(log, "a", false);
    r->hook = [&](const std::string& callback) {
        // Each of the two callbacks asks for three frames and is refused three times, which makes
        // the six errors. OnDisable comes from a SetActive outside a frame, so the refusal covers
        // callbacks there too and not just those of a step.
        if (callback == "Start" || callback == "OnDisable") world.Frames(3);
    };
    world.Frames(2);
    r->gameObject().SetActive(false);
    EXPECT_EQ(engine::Time::frameCount, 2);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 6u);  // each refused step
    EXPECT_TRUE(capture.Contains("Runtime::Step called from inside a callback"));
}

// Updates are logged; a component may leave the Update pass and come back.
struct Idler : Component {
    Idler(CallLog& log, std::string name) : log(log), name(std::move(name)) {}
    CallLog& log;
    std::string name;
    std::function<void()> onUpdate;
    // Takes the component out of the Update pass and leaves its enabled flag alone.
    void Rest(bool resting) { SetUpdating(!resting); }
    void Update() override {
        log.push_back(name);
        if (onUpdate) onUpdate();
    }
};

TEST(Lifecycle, AComponentLeavesTheUpdatePassAndComesBackInItsPlace) {
    CallLog log;
    test::TestWorld world;
    auto* a = world.Object("A")->AddComponent<Idler>(log, "a");
    auto* b = world.Object("B")->AddComponent<Idler>(log, "b");
    auto* c = world.Object("C")->AddComponent<Idler>(log, "c");
    world.Frames(1);
    EXPECT_EQ(log, (CallLog{"a", "b", "c"}));

    log.clear();
    b->Rest(true);
    world.Frames(2);
    EXPECT_EQ(log, (CallLog{"a", "c", "a", "c"})) << "resting";

    log.clear();
    a->onUpdate = [&] { b->Rest(false); };
    world.Frames(1);
    a->onUpdate = nullptr;
    EXPECT_EQ(log, (CallLog{"a", "b", "c"})) << "woken by one before it: its turn in the same pass";

    log.clear();
    c->onUpdate = [&] { c->Rest(true); };
    world.Frames(2);
    EXPECT_EQ(log, (CallLog{"a", "b", "c", "a", "b"})) << "resting from its own Update";

    log.clear();
    c->gameObject().SetActive(false);
    // Back in the pass but on an inactive object, so it still has no Update until the object is
    // switched on.
    c->Rest(false);
    world.Frames(1);
    EXPECT_EQ(log, (CallLog{"a", "b"})) << "woken while inactive";
    c->onUpdate = nullptr;
    c->gameObject().SetActive(true);
    world.Frames(1);
    EXPECT_EQ(log, (CallLog{"a", "b", "a", "b", "c"}));
}

// Start-up hooks save what they set, each on its own; the wakes of one build and the starts of
// one frame reach the disk in one commit, with every value written.
class SavingHook : public Component {
  public:
    std::string key;
    void Awake() override { Write("awake"); }
    void Start() override { Write("start"); }

  private:
    // Saves on the spot, so three components ask for three saves; joining them into one commit is
    // the runtime's part.
    void Write(const std::string& hook) {
        engine::Preferences::SetString(key + "." + hook, "1");
        engine::Preferences::Save();
    }
};

TEST(Lifecycle, TheWakesOfABuildAndTheStartsOfAFrameCommitOnce) {
    test::TestWorld world;
    engine::Preferences::Open(world.dataDir());
    auto commits = [] { return engine::Preferences::Store().commitCount(); };
    world.runtime().BeginBuild();
    // The key is set after AddComponent returns, which works only because waking is held back
    // until EndBuild; otherwise Awake would write under an empty key.
    for (const char* name : {"a", "b", "c"}) world.Object(name)->AddComponent<SavingHook>()->key = name;
    world.runtime().EndBuild();
    EXPECT_EQ(commits(), 1u) << "three wakes";
    world.Frames(1);
    EXPECT_EQ(commits(), 2u) << "three starts";
    world.Frames(1);
    EXPECT_EQ(commits(), 2u) << "no start left";
    engine::Preferences::Open(world.dataDir());
    for (const char* name : {"a", "b", "c"})
        for (const char* hook : {".awake", ".start"})
            EXPECT_EQ(engine::Preferences::GetString(std::string(name) + hook), "1") << name << hook;
}

}  // namespace
