/*
 * Checks point queries against 2D colliders and the events sent when colliders begin or stop
 * overlapping. The query tests build a small board and compare the names found, front to back. The
 * contact tests log enter and exit calls on both objects while things move, switch off or
 * disappear. For larger scenes a slow reference compares every pair of colliders after a frame and
 * derives the events and contacts the engine should have produced. The reference remembers the
 * pairs of its last check, so it has to be handed all events logged since then.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "engine/anim/Animator.h"
#include "engine/world/BoxCollider2D.h"
#include "engine/world/CircleCollider2D.h"
#include "engine/world/ICollisionHandler2D.h"
#include "engine/world/ITriggerHandler2D.h"
#include "engine/world/LayerMask.h"
#include "engine/world/Physics2D.h"
#include "tests/engine/world/WorldTestScene.h"

namespace {

using engine::Physics2D;
using engine::Vector2;
using Lines = std::vector<std::string>;

engine::GameObject* Place(const std::string& name, Vector2 at, float z, int layer = 0) {
    auto* object = engine::GameObject::Create(name);
    object->transform().SetLocalPosition({at.x, at.y, z});
    object->SetLayer(layer);
    return object;
}

// Keeps the order of the hits, so comparing names also checks the sorting.
std::vector<std::string> Names(const std::vector<engine::Collider2D*>& hits) {
    std::vector<std::string> out;
    for (auto* c : hits) out.push_back(c->gameObject().name());
    return out;
}

// The expected names run from nearest to farthest; the first is also what the single-hit query
// must return.
struct QueryCase {
    std::string name;
    Vector2 point;
    int mask;
    float minDepth, maxDepth;
    Lines expected;
};

class OverlapPointQueries : public ::testing::TestWithParam<QueryCase> {};

// Board: a slot (layer 0, z 0), a vehicle box and a vehicle circle on layer 9 at z -1 and -0.3,
// a trigger bin on layer 9 at z -0.31, and a disabled box on layer 9 in front of all.
TEST_P(OverlapPointQueries, FilterByMaskAndDepthAndSortByDepth) {
    test::TestWorld world;
    engine::LayerMask::SetLayerName(9, "parkedCar");
    Place("slot", {0, 0}, 0)->AddComponent<engine::BoxCollider2D>()->size = {2, 2};
    Place("box", {0.5f, 0}, -1, 9)->AddComponent<engine::BoxCollider2D>();
    Place("circle", {-0.5f, 0}, -0.3f, 9)->AddComponent<engine::CircleCollider2D>()->radius = 0.4f;
    // At -0.31 the bin is just in front of the circle at -0.3, so a depth limit can fall exactly
    // on it.
    auto* bin = Place("bin", {0, 0.6f}, -0.31f, 9)->AddComponent<engine::BoxCollider2D>();
    bin->isTrigger = true;
    Place("off", {0, 0}, -5, 9)->AddComponent<engine::BoxCollider2D>()->SetEnabled(false);

    const QueryCase& c = GetParam();
    EXPECT_EQ(Names(Physics2D::OverlapPointAll(c.point, c.mask, c.minDepth, c.maxDepth)), c.expected);
    engine::Collider2D* first = Physics2D::OverlapPoint(c.point, c.mask, c.minDepth, c.maxDepth);
    // The single query has to agree with the front of the full list, and gives null where that
    // list is empty.
    EXPECT_EQ(first ? first->gameObject().name() : "", c.expected.empty() ? "" : c.expected.front());
}

constexpr float kInf = Physics2D::kNoLimit;
constexpr int kCars = 1 << 9;

// The point (0.2, 0.3) is inside the box, the bin and the slot, but 0.76 from the circle's centre.
// A minimum depth of -0.31 keeps the bin, so limits are inclusive, and drops the box at -1. A
// maximum of -0.5 leaves only the box. The point at x -0.9 is 0.4 from the circle's centre,
// exactly its radius, and still counts as a hit. The disabled box is nearest of all and appears in
// no result.
INSTANTIATE_TEST_SUITE_P(
    Queries, OverlapPointQueries,
    ::testing::Values(
        QueryCase{"AllLayers", {0.2f, 0.3f}, Physics2D::kAllLayers, -kInf, kInf, {"box", "bin", "slot"}},
        QueryCase{"MaskDropsDefault", {0.2f, 0.3f}, kCars, -kInf, kInf, {"box", "bin"}},
        QueryCase{"MinDepthDropsNearer", {0.2f, 0.3f}, kCars, -0.31f, kInf, {"bin"}},
        QueryCase{"MaxDepthDropsFarther", {0.2f, 0.3f}, Physics2D::kAllLayers, -kInf, -0.5f, {"box"}},
        QueryCase{"CircleEdgeCounts", {-0.9f, 0}, Physics2D::kAllLayers, -kInf, kInf, {"circle", "slot"}},
        QueryCase{"OutsideEverything", {3, 3}, Physics2D::kAllLayers, -kInf, kInf, {}}),
    [](const auto& info) { return info.param.name; });

TEST(Physics2D, TriggersCanBeLeftOutOfQueries) {
    test::TestWorld world;
    Place("bin", {0, 0}, 0)->AddComponent<engine::BoxCollider2D>()->isTrigger = true;
    EXPECT_NE(Physics2D::OverlapPoint({0, 0}), nullptr);
    Physics2D::queriesHitTriggers = false;
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
}

TEST(Physics2D, DefaultMaskLeavesOutIgnoreRaycast) {
    test::TestWorld world;
    Place("hidden", {0, 0}, -1, engine::LayerMask::kIgnoreRaycast)->AddComponent<engine::BoxCollider2D>();
    Place("slot", {0, 0}, 0)->AddComponent<engine::BoxCollider2D>();
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0})), (Lines{"slot"}));
    // Asking for all layers brings the hidden object back, and it wins by being nearer.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, Physics2D::kAllLayers)->gameObject().name(), "hidden");
}

TEST(Physics2D, ShapesFollowScaleRotationAndParents) {
    test::TestWorld world;
    auto* parent = Place("parent", {10, 0}, 0);
    parent->transform().SetLocalScale({2, 2, 1});
    auto* child = engine::GameObject::Create("child", parent);
    child->transform().SetLocalEulerZ(90);
    auto* box = child->AddComponent<engine::BoxCollider2D>();
    box->size = {2, 0.5f};  // 4 x 1 world units, turned upright
    box->offset = {0.5f, 0};
    // The offset of 0.5 is doubled by the parent and turned upright, so the box's centre is (10,
    // 1). It covers x 9.5 to 10.5 and y -1 to 3, which takes in the first two points and leaves
    // out the last two.
    EXPECT_TRUE(box->OverlapPoint({10, 2.9f}));
    EXPECT_TRUE(box->OverlapPoint({10.4f, 1}));
    EXPECT_FALSE(box->OverlapPoint({11.5f, 1}));
    EXPECT_FALSE(box->OverlapPoint({10, -1.2f}));
}

// Logs both kinds of contact as "self.event:other", so a single list shows who was told, about
// whom, and in what order.
struct ContactLog : engine::Component, engine::ITriggerHandler2D, engine::ICollisionHandler2D {
    worldtest::CallLog* log;
    explicit ContactLog(worldtest::CallLog* l) : log(l) {}
    std::string Me() const { return gameObject().name() + "."; }
    void OnTriggerEnter2D(engine::Collider2D& other) override {
        log->Add(Me() + "enter:" + other.gameObject().name());
    }
    void OnTriggerExit2D(engine::Collider2D& other) override {
        log->Add(Me() + "exit:" + other.gameObject().name());
    }
    void OnCollisionEnter2D(const engine::Collision2D& c) override {
        // The collision's collider belongs to the other object, so this line reads the same way as
        // a trigger's.
        log->Add(Me() + "hit:" + c.collider->gameObject().name());
    }
    void OnCollisionExit2D(const engine::Collision2D& c) override {
        log->Add(Me() + "part:" + c.collider->gameObject().name());
    }
};

// The log outlives the world: objects still touching when the world ends hear their exits.
struct ContactScene {
    worldtest::CallLog log;
    test::TestWorld world;
    engine::GameObject* line;
    engine::GameObject* car;

    explicit ContactScene(bool lineIsTrigger) {
        // The line's collider is made before the car's, which is why the line is told first in the
        // expected lists.
        line = Place("line", {0, 0}, 0);
        line->AddComponent<engine::BoxCollider2D>()->isTrigger = lineIsTrigger;
        line->AddComponent<ContactLog>(&log);
        car = Place("car", {5, 0}, 0);
        car->AddComponent<engine::CircleCollider2D>();
        car->AddComponent<ContactLog>(&log);
    }
    void MoveCar(float x) {
        const engine::Vector3 at = car->transform().localPosition();
        car->transform().SetLocalPosition({x, at.y, at.z});
    }
};

TEST(Physics2D, TriggerEntersOnceAndExitsWhenApart) {
    ContactScene scene(true);
    auto& world = scene.world;
    world.Frames(1);
    // The box reaches 0.5 and the circle 0.5, so they overlap while the centres are less than 1
    // apart. The contact begins in frame 2 at 0.8, stays silent through frame 5 at 0.2, and ends
    // in frame 6 at exactly 1.0. Shapes that merely touch are not in contact, although a point on
    // an edge is a hit.
    scene.MoveCar(0.8f);
    world.Frames(3);
    scene.MoveCar(0.2f);
    world.Frames(1);
    scene.MoveCar(1.0f);  // the shapes only touch now
    world.Frames(1);
    EXPECT_EQ(scene.log.lines,
              (Lines{"line.enter:car@2", "car.enter:line@2", "line.exit:car@6", "car.exit:line@6"}));
    EXPECT_EQ(Physics2D::contactCount(), 0u);
}

TEST(Physics2D, SolidCollidersCollideInsteadOfTriggering) {
    ContactScene scene(false);
    auto& world = scene.world;
    scene.MoveCar(0.5f);
    world.Frames(1);
    scene.MoveCar(5);
    world.Frames(1);
    EXPECT_EQ(scene.log.lines,
              (Lines{"line.hit:car@1", "car.hit:line@1", "line.part:car@2", "car.part:line@2"}));
}

// Frames where nothing moves keep the contacts without events; what happens meanwhile (a collider
// turned into a trigger) still shows when the pair parts.
TEST(Physics2D, ContactsStandWhileNothingMoves) {
    ContactScene scene(false);
    auto& world = scene.world;
    scene.MoveCar(0.5f);
    world.Frames(3);
    EXPECT_EQ(Physics2D::contactCount(), 1u);
    // Changing the kind sends nothing by itself. The kind is read when the pair parts, so a
    // contact that began as a hit ends here with trigger exits.
    scene.line->GetComponent<engine::BoxCollider2D>()->isTrigger = true;
    world.Frames(2);
    scene.MoveCar(5);
    world.Frames(1);
    EXPECT_EQ(scene.log.lines,
              (Lines{"line.hit:car@1", "car.hit:line@1", "line.exit:car@6", "car.exit:line@6"}));
    EXPECT_EQ(Physics2D::contactCount(), 0u);
}

TEST(Physics2D, LeavingByDisableDeactivateOrDestroyTellsTheOtherSide) {
    ContactScene scene(true);
    auto& world = scene.world;
    scene.MoveCar(0);
    world.Frames(1);
    // Switching the collider off sends the exits at once, still stamped with frame 1, and the pair
    // enters again in frame 2. The car's object stays active, so the car hears its exit as well.
    scene.car->GetComponent<engine::CircleCollider2D>()->SetEnabled(false);
    scene.car->GetComponent<engine::CircleCollider2D>()->SetEnabled(true);
    world.Frames(1);
    // An object that is deactivated or destroyed hears no exit of its own. Only the line logs one,
    // in frame 2 for the deactivation and in frame 3 for the destruction.
    scene.car->SetActive(false);
    scene.car->SetActive(true);
    world.Frames(1);
    engine::GameObject::Destroy(scene.car);
    world.Frames(1);
    EXPECT_EQ(scene.log.lines,
              (Lines{"line.enter:car@1", "car.enter:line@1", "line.exit:car@1", "car.exit:line@1",
                     "line.enter:car@2", "car.enter:line@2", "line.exit:car@2", "line.enter:car@3",
                     "car.enter:line@3", "line.exit:car@3"}));
    EXPECT_EQ(Physics2D::contactCount(), 0u);
}

// A lap animation carries the car across the line; the contact step runs after animators, so the
// pass is seen in the very frame the car arrives.
TEST(Physics2D, ContactsSeeWhereAnimationsPutThingsThisFrame) {
    ContactScene scene(true);
    auto& world = scene.world;
    auto* animator = scene.car->AddComponent<engine::Animator>();
    engine::Transform* t = &scene.car->transform();
    // After 29 frames n is 29 / 60 = 0.483 and the car is still at 5. After 30 it is 0.5, past the
    // 0.49 switch, and the car is on the line.
    animator->AddState("Round", 1, true, 0, [t](float n) {
        t->SetLocalPosition({n < 0.49f ? 5.f : 0.f, t->localPosition().y, t->localPosition().z});
    });
    world.Frames(29);
    EXPECT_TRUE(scene.log.lines.empty());
    world.Frames(1);
    EXPECT_EQ(scene.log.lines, (Lines{"line.enter:car@30", "car.enter:line@30"}));
}

// What the contact step must find: every pair of live colliders on different objects whose
// shapes overlap, compared now. Check tells whether the events logged since the last check and
// the contacts are those: exits before enters, each in the order the colliders were made.
class EveryPairCompared {
  public:
    // Without frames, the events' frame numbers are left out of the comparison.
    explicit EveryPairCompared(bool frames) : frames_(frames) {}

    // Finds the overlapping pairs now, compares them with those of the last check, and turns the
    // differences into the lines the log must hold. The assertions leave only this method when
    // they fail, so callers must test for a fatal failure before they go on.
    void Check(const Lines& logged) {
        std::vector<Pair> now;
        const auto& all = engine::Collider2D::All();
        // Going through the colliders in creation order with i below j gives each pair once and in
        // the order its events are expected.
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j)
                if (all[i]->isActiveAndEnabled() && all[j]->isActiveAndEnabled() &&
                    &all[i]->gameObject() != &all[j]->gameObject() &&
                    engine::Shape2D::Overlap(all[i]->WorldShape(), all[j]->WorldShape()))
                    now.push_back(Pair{all[i], all[j], all[i]->gameObject().name(),
                                       all[j]->gameObject().name(), all[i]->isTrigger || all[j]->isTrigger});
        Lines expected;
        const auto& alive = engine::Collider2D::All();
        // Looks for the pointer in the live list before using it, because a collider destroyed
        // since the last check must not be read.
        auto isAlive = [&](engine::Collider2D* c) {
            return std::find(alive.begin(), alive.end(), c) != alive.end() && !c->destroyed();
        };
        for (Pair& p : before_) {
            if (Contains(now, p)) continue;
            // A collider destroyed since is not asked: its kind is as it was. Neither it nor one on
            // an inactive object hears the exit.
            const bool aLives = isAlive(p.a), bLives = isAlive(p.b);
            // Read again now rather than taken from the last check, since a collider may have
            // become a trigger while the pair was touching.
            if (aLives && bLives) p.trigger = p.a->isTrigger || p.b->isTrigger;
            if (aLives && p.a->gameObject().activeInHierarchy())
                expected.push_back(Line(p.nameA, p.nameB, p.trigger, false));
            if (bLives && p.b->gameObject().activeInHierarchy())
                expected.push_back(Line(p.nameB, p.nameA, p.trigger, false));
        }
        for (const Pair& p : now)
            if (!Contains(before_, p)) {
                // Both sides hear an enter, the earlier-made collider first.
                expected.push_back(Line(p.nameA, p.nameB, p.trigger, true));
                expected.push_back(Line(p.nameB, p.nameA, p.trigger, true));
            }
        Lines got = logged;
        // Cuts each line at the '@', so "a.hit:b@4" is compared as "a.hit:b".
        if (!frames_)
            for (std::string& line : got) line = line.substr(0, line.find('@'));
        ASSERT_EQ(got, expected);
        ASSERT_EQ(Physics2D::contactCount(), now.size());
        for (const Pair& p : now) ASSERT_TRUE(Physics2D::AreTouching(*p.a, *p.b));
        // These pairs are what the next check measures exits and enters against.
        before_ = now;
    }

  private:
    // The names are copied because an exit line needs them even after the object is gone.
    struct Pair {
        engine::Collider2D *a, *b;
        std::string nameA, nameB;
        bool trigger;
    };
    static bool Contains(const std::vector<Pair>& list, const Pair& p) {
        return std::any_of(list.begin(), list.end(), [&](const Pair& q) { return q.a == p.a && q.b == p.b; });
    }
    // Builds a line in the form the contact log writes. With frames on it uses the current frame
    // number, so the check must come right after the frame that sent the events.
    std::string Line(const std::string& self, const std::string& other, bool trigger, bool enter) const {
        const char* what = trigger ? (enter ? "enter:" : "exit:") : (enter ? "hit:" : "part:");
        return self + "." + what + other + (frames_ ? "@" + std::to_string(engine::Time::frameCount) : "");
    }

    bool frames_;
    std::vector<Pair> before_;
};

// A crowd of boxes and circles, turned, scaled, some sharing an object, some triggers, one
// disabled, wandering for a hundred frames, all of them or a third at a time: each frame's
// contacts and their events are those of comparing every pair, in the frame they happen.
void CrowdOfContacts(int movingOneIn) {
    worldtest::CallLog log;
    test::TestWorld world;
    // A fixed seed gives the same sequence of random numbers on each run, so a failing frame can
    // be reached again.
    std::mt19937 random(7);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    std::vector<engine::GameObject*> objects;
    for (int i = 0; i < 30; ++i) {
        auto* o = Place("o" + std::to_string(i), {uniform(-6, 6), uniform(-6, 6)}, 0);
        o->transform().SetLocalEulerZ(uniform(0, 90));
        o->transform().SetLocalScale({uniform(0.5f, 2), uniform(0.5f, 2), 1});
        if (i % 3 == 0) {
            o->AddComponent<engine::CircleCollider2D>()->radius = uniform(0.2f, 1);
        } else {
            o->AddComponent<engine::BoxCollider2D>()->size = {uniform(0.2f, 2), uniform(0.2f, 2)};
        }
        // Every seventh object carries a second box. Two colliders on one object never make a
        // contact with each other, but each may touch others.
        if (i % 7 == 0) o->AddComponent<engine::BoxCollider2D>()->offset = {1, 0};
        // Only the object's first collider becomes a trigger, so object 0, which has two, is a
        // trigger with one and solid with the other.
        if (i % 5 == 0) o->GetComponent<engine::Collider2D>()->isTrigger = true;
        o->AddComponent<ContactLog>(&log);
        objects.push_back(o);
    }
    objects[4]->GetComponent<engine::Collider2D>()->SetEnabled(false);
    // A child carried by its parent's move and turn.
    Place("child", {0, 0}, 0)->SetParent(objects[1], false);
    // The child is not in the list of moved objects, so its contacts change only through its
    // parent or through others coming to it.
    objects[1]->GetChild(0)->AddComponent<engine::CircleCollider2D>();
    objects[1]->GetChild(0)->AddComponent<ContactLog>(&log);

    EveryPairCompared reference(true);
    for (int frame = 0; frame < 100; ++frame) {
        for (size_t k = 0; k < objects.size(); ++k) {
            // With 1 every object moves each frame. With 3 a different third moves each time:
            // objects 0, 3, 6 in frame 0, then 2, 5, 8 in frame 1. Moving and resting colliders
            // thus meet in the same step.
            if ((k + frame) % movingOneIn != 0) continue;
            engine::GameObject* o = objects[k];
            const engine::Vector3 at = o->transform().localPosition();
            o->transform().SetLocalPosition({at.x + uniform(-0.4f, 0.4f), at.y + uniform(-0.4f, 0.4f), at.z});
            o->transform().SetLocalEulerZ(o->transform().localEulerZ() + uniform(-10, 10));
        }
        // Cleared before each frame so that the reference is given that frame's events alone.
        log.lines.clear();
        world.Frames(1);
        SCOPED_TRACE("frame " + std::to_string(engine::Time::frameCount));
        reference.Check(log.lines);
        // A failed check returns only from the check itself; without this the loop would go on
        // against outdated pairs.
        if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST(Physics2D, ContactsOfACrowdMatchComparingEveryPair) {
    // The two runs cover a step in which everything moved and one in which most colliders kept
    // their place.
    for (int movingOneIn : {1, 3}) {
        SCOPED_TRACE("one in " + std::to_string(movingOneIn) + " moving");
        CrowdOfContacts(movingOneIn);
        if (HasFatalFailure()) return;
    }
}

}  // namespace

namespace {

// A board at rest: a and b touch; c, a trigger, stands right of b; d sits under a parent below a;
// e, switched off, lies on a's corner.
struct StillBoard {
    // Comes before the world so that it is still there for exits sent while the world is torn
    // down.
    worldtest::CallLog log;
    test::TestWorld world;
    std::vector<engine::GameObject*> o;
    // Frame numbers are left out because disabling or destroying sends exits at once, stamped with
    // the frame before the one the check follows.
    EveryPairCompared reference{false};

    StillBoard() {
        Add(Place("a", {0, 0}, 0))->AddComponent<engine::BoxCollider2D>();
        // The circle reaches from 0.3 to 1.3, overlapping a's right edge at 0.5 and stopping short
        // of c, which begins at 1.7. This is the board's one contact.
        Add(Place("b", {0.8f, 0}, 0))->AddComponent<engine::CircleCollider2D>();
        Add(Place("c", {2.2f, 0}, 0))->AddComponent<engine::BoxCollider2D>()->isTrigger = true;
        engine::GameObject* holder = Add(Place("holder", {0, -2}, 0));
        engine::GameObject* d = Add(Place("d", {0, 0}, 0));
        // The child keeps its local position of zero and so lands on the holder at (0, -2), out of
        // a's reach.
        d->SetParent(holder, false);
        d->AddComponent<engine::CircleCollider2D>();
        auto* e = Add(Place("e", {-0.5f, 0.5f}, 0))->AddComponent<engine::BoxCollider2D>();
        e->size = {0.5f, 0.5f};
        e->SetEnabled(false);
    }
    // Gives each object a contact log and returns it, so a collider can be added in the same
    // expression.
    engine::GameObject* Add(engine::GameObject* object) {
        object->AddComponent<ContactLog>(&log);
        o.push_back(object);
        return object;
    }
    // Takes the component from the first object of that name, and gives null for an unknown name.
    // The changes below use the result directly, so their names must match the board's.
    template <class T>
    T* Of(const char* name) {
        for (auto* object : o)
            if (object->name() == name) return object->GetComponent<T>();
        return nullptr;
    }
    // A frame, then what the events and contacts must be.
    void Settle() {
        world.Frames(1);
        reference.Check(log.lines);
        // Cleared once checked, so the next check sees only later events.
        log.lines.clear();
    }
};

// After frames where nothing moved, one change that moves no collider's own transform: it shows
// by the end of the frame it is made in (with an event), and the board then rests again.
struct StillChange {
    std::string name;
    std::function<void(StillBoard&)> change;
};

class ContactsAfterRest : public ::testing::TestWithParam<StillChange> {};

TEST_P(ContactsAfterRest, FollowAChangeInItsFrame) {
    StillBoard board;
    // The first settle records the contact of a and b, which later checks take as their starting
    // point.
    ASSERT_NO_FATAL_FAILURE(board.Settle());
    ASSERT_EQ(Physics2D::contactCount(), 1u);
    // Quiet frames let the contacts come to rest, so the change that follows has to be noticed by
    // itself.
    board.world.Frames(3);
    ASSERT_TRUE(board.log.lines.empty());
    GetParam().change(board);
    board.world.Frames(1);
    // Guards against a change that alters no contact, for which the comparison would pass without
    // showing anything.
    EXPECT_FALSE(board.log.lines.empty());
    ASSERT_NO_FATAL_FAILURE(board.reference.Check(board.log.lines));
    board.log.lines.clear();
    board.world.Frames(2);
    // Two more frames with an empty log show that the events were not repeated and the contacts
    // still hold.
    ASSERT_NO_FATAL_FAILURE(board.reference.Check(board.log.lines));
}

engine::GameObject* Named(StillBoard& b, const char* name) {
    for (auto* object : b.o)
        if (object->name() == name) return object;
    return nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Physics2D, ContactsAfterRest,
    ::testing::Values(
        StillChange{"SizeGrown",
                    [](StillBoard& b) {
                        // At 2 wide, c begins at 1.2 instead of 1.7 and overlaps b, which reaches
                        // 1.3.
                        b.Of<engine::BoxCollider2D>("c")->size = {2, 1};
                    }},
        StillChange{"OffsetMoved",
                    [](StillBoard& b) {
                        // The box moves to x -2 while its object stays put, so a leaves b without
                        // any transform changing.
                        b.Of<engine::BoxCollider2D>("a")->offset = {-2, 0};
                    }},
        StillChange{"RadiusShrunk",
                    [](StillBoard& b) { b.Of<engine::CircleCollider2D>("b")->radius = 0.2f; }},
        StillChange{"TurnedTriggerAtRestThenParted",
                    [](StillBoard& b) {
                        // The flag alone sends no event, which the settle confirms. The circle,
                        // now only 0.2 in radius, begins at 0.6, past a's edge at 0.5, and the
                        // parting is told as a trigger exit.
                        b.Of<engine::BoxCollider2D>("a")->isTrigger = true;
                        b.Settle();
                        b.Of<engine::CircleCollider2D>("b")->radius = 0.2f;
                    }},
        StillChange{"ParentMoved",
                    [](StillBoard& b) {
                        // The holder has no collider of its own. Its move brings d's centre to 0.9
                        // below a's, less than the 1 at which they part.
                        Named(b, "holder")->transform().SetLocalPosition({0, -0.9f, 0});
                    }},
        // The size's shape worked out before the step: the values then match the kept shape.
        StillChange{"SizeGrownAndShapeAsked",
                    [](StillBoard& b) {
                        auto* c = b.Of<engine::BoxCollider2D>("c");
                        c->size = {2, 1};
                        c->CurrentWorldShape();
                    }},
        StillChange{"ParentMovedAndPoseAsked",
                    [](StillBoard& b) {
                        // The same trap for a moved parent: the child's position is asked for
                        // before the step, and the new contact must still be found.
                        Named(b, "holder")->transform().SetLocalPosition({0, -0.9f, 0});
                        Named(b, "d")->transform().position();
                    }},
        StillChange{"ReparentedOntoA", [](StillBoard& b) { Named(b, "d")->SetParent(Named(b, "a"), false); }},
        StillChange{"ParentScaled",
                    [](StillBoard& b) {
                        // Scaled by 5, d's radius is 2.5, and from y -2 it reaches up to 0.5, over
                        // a.
                        Named(b, "holder")->transform().SetLocalScale({5, 5, 1});
                    }},
        StillChange{"Enabled", [](StillBoard& b) { b.Of<engine::BoxCollider2D>("e")->SetEnabled(true); }},
        StillChange{"Disabled", [](StillBoard& b) { b.Of<engine::BoxCollider2D>("a")->SetEnabled(false); }},
        StillChange{"ParentDeactivatedAfterRest",
                    [](StillBoard& b) {
                        // The move first brings d onto a, and the settle takes up those enters.
                        // After two still frames the parent is switched off, so a hears the exit
                        // and d, now inactive with its parent, does not.
                        Named(b, "holder")->transform().SetLocalPosition({0, -0.9f, 0});
                        b.Settle();
                        b.world.Frames(2);
                        Named(b, "holder")->SetActive(false);
                    }},
        StillChange{"Destroyed", [](StillBoard& b) { engine::GameObject::Destroy(Named(b, "b")); }},
        StillChange{
            "AddedOnTop",
            [](StillBoard& b) { Named(b, "c")->AddComponent<engine::CircleCollider2D>()->radius = 2; }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
