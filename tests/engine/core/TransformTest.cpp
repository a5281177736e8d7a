/*
 * Compares the world poses that transforms keep with values worked out independently, either from
 * a newly built copy of the chain or from plain reference walks through the parents. The tests ask
 * for poses first, so that there is something kept to go stale, then change a local value or a
 * parent and ask again. Where even the sign of a zero matters, the raw bits of the floats are
 * compared.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/core/GameObject.h"
#include "support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

struct Pose {
    Vector3 position;
    float eulerZ;
    Vector3 scale;
};

// Reads position, turn and scale together; BuildChain also calls it just to have the pose worked
// out.
Pose WorldPose(const Transform& t) {
    return {t.position(), t.eulerZ(), t.lossyScale()};
}

// The pose worked out from scratch: a fresh chain with the same local values.
Pose FreshPose(test::TestWorld& world, const GameObject& object) {
    // Works from the top down by recursion: the copy of the parent is made first, so that the new
    // object can be attached to it. For Leaf this gives copies of Root, Middle and Leaf in that
    // order. It is a std::function because the lambda has to call itself.
    std::function<GameObject*(const GameObject&)> rebuild = [&](const GameObject& o) {
        GameObject* above = o.parent() ? rebuild(*o.parent()) : nullptr;
        GameObject* made = world.Object("Fresh", above);
        made->transform().SetLocalPosition(o.transform().localPosition());
        made->transform().SetLocalEulerZ(o.transform().localEulerZ());
        made->transform().SetLocalScale(o.transform().localScale());
        return made;
    };
    return WorldPose(rebuild(object)->transform());
}

void ExpectSame(const Pose& a, const Pose& b) {
    EXPECT_EQ(a.position, b.position);
    // No tolerance is allowed on the angle: both sides start from the same local values and should
    // go through the same arithmetic.
    EXPECT_EQ(a.eulerZ, b.eulerZ);
    EXPECT_EQ(a.scale, b.scale);
}

// Root > Middle > Leaf, and Other beside them; every pose has been asked for once already.
struct Chain {
    GameObject *root, *middle, *leaf, *other;
};

Chain BuildChain(test::TestWorld& world) {
    Chain c{};
    c.root = world.Object("Root");
    c.middle = world.Object("Middle", c.root);
    c.leaf = world.Object("Leaf", c.middle);
    c.other = world.Object("Other");
    c.root->transform().SetLocalPosition({3, -2, 1});
    c.root->transform().SetLocalEulerZ(30);
    c.middle->transform().SetLocalPosition({1, 1, 0});
    c.middle->transform().SetLocalScale({2, 0.5f, 1});
    c.leaf->transform().SetLocalPosition({0.5f, -1, 2});
    c.leaf->transform().SetLocalEulerZ(-10);
    c.other->transform().SetLocalPosition({-4, 6, 0});
    c.other->transform().SetLocalEulerZ(90);
    // The results are dropped; asking is the point, since a pose never read could not be caught
    // out of date later.
    for (GameObject* o : {c.root, c.middle, c.leaf, c.other}) WorldPose(o->transform());
    return c;
}

TEST(Transform, AKeptWorldPoseFollowsEveryChangeAboveOrOfItsParent) {
    struct Case {
        const char* change;
        std::function<void(Chain&)> apply;
    };
    const Case cases[] = {
        {"the root moves",
         [](Chain& c) {
             c.root->transform().SetLocalPosition({-1, 4, 3});
         }},
        {"the root turns", [](Chain& c) { c.root->transform().SetLocalEulerZ(75); }},
        {"the middle scales",
         [](Chain& c) {
             c.middle->transform().SetLocalScale({-1, 3, 2});
         }},
        {"the leaf moves",
         [](Chain& c) {
             c.leaf->transform().SetLocalPosition({2, 2, 2});
         }},
        {"the root moves by its world position",
         [](Chain& c) {
             // The root has no parent here, so its world position and its local position coincide,
             // and the objects below must still notice the change.
             c.root->transform().SetPosition({7, 7, 0});
         }},
        {"the middle turns in the world", [](Chain& c) { c.middle->transform().SetEulerZ(-45); }},
        {"the leaf goes under another object", [](Chain& c) { c.leaf->SetParent(c.other, false); }},
        {"the middle goes under another object", [](Chain& c) { c.middle->SetParent(c.other, false); }},
        {"the middle becomes a root", [](Chain& c) { c.middle->SetParent(nullptr, false); }},
        {"the root goes under another object, then moves",
         [](Chain& c) {
             // The second step changes the new parent, not the root, so the root and both objects
             // below it have to follow an ancestor they did not have when their poses were first
             // worked out.
             c.root->SetParent(c.other, false);
             c.other->transform().SetLocalScale({0.5f, 0.5f, 1});
         }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.change);
        // A new world for each row keeps one change from leaking into the next.
        test::TestWorld world;
        Chain chain = BuildChain(world);
        row.apply(chain);
        // The depth alone, asked before the stale poses are worked out again, and after.
        for (GameObject* o : {chain.root, chain.middle, chain.leaf, chain.other})
            EXPECT_EQ(o->transform().positionZ(), FreshPose(world, *o).position.z);
        // Only now are whole poses requested. The depth must then agree with the z of the full
        // position, so the two ways of asking cannot drift apart.
        for (GameObject* o : {chain.root, chain.middle, chain.leaf, chain.other}) {
            ExpectSame(WorldPose(o->transform()), FreshPose(world, *o));
            EXPECT_EQ(o->transform().positionZ(), o->transform().position().z);
        }
    }
}

// Versions are compared only for being equal or different; no test relies on their size or on how
// far they step.
TEST(Transform, ThePoseVersionMovesOnlyWhenThePoseWasWorkedOutAgain) {
    test::TestWorld world;
    Chain chain = BuildChain(world);
    Transform& leaf = chain.leaf->transform();
    const uint64_t first = leaf.poseVersion();
    // Other is not above the leaf at this point, so moving it must leave the leaf's version alone.
    chain.other->transform().SetLocalPosition({9, 9, 9});
    chain.leaf->transform().SetLocalPosition(leaf.localPosition());
    EXPECT_EQ(leaf.poseVersion(), first) << "a move elsewhere and a write of the same value";

    chain.root->transform().SetLocalEulerZ(31);
    // Reading the version after the turn sets a new baseline, so that the change of parent below
    // is judged separately.
    const uint64_t turned = leaf.poseVersion();
    EXPECT_NE(turned, first) << "an ancestor turned";
    chain.middle->SetParent(chain.other, true);
    EXPECT_NE(leaf.poseVersion(), turned) << "an ancestor changed parents";
}

// The walk up the chain, level by level, as points pass through transforms.
Vector3 RotateRef(Vector3 v, float degrees) {
    // Returning early keeps the bits as they are, for an angle of -0 too. The formula would not:
    // with x and y both -0 and an angle of 0, x becomes -0 - (-0), which is +0.
    if (degrees == 0) return v;
    float c = std::cos(degrees * engine::kDeg2Rad), s = std::sin(degrees * engine::kDeg2Rad);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// Carries a point from the object's own space to the world: at each level scale, then turn, then
// add the position, and go on with the parent. With a scale of {2, 1, 1} on the middle and nothing
// else set, {1.5, -2.25, 3} comes out as {3, -2.25, 3}.
Vector3 UpRef(const GameObject& o, Vector3 v) {
    for (const GameObject* t = &o; t; t = t->parent())
        v = t->transform().localPosition() +
            RotateRef(Vector3::Scale(v, t->transform().localScale()), t->transform().localEulerZ());
    return v;
}

// The reverse of UpRef. It recurses to the root first, then undoes each level on the way back down
// in the opposite order: subtract the position, turn by the negated angle, divide by the scale.
Vector3 DownRef(const GameObject& o, Vector3 w) {
    Vector3 in = o.parent() ? DownRef(*o.parent(), w) : w;
    Vector3 v = RotateRef(in - o.transform().localPosition(), -o.transform().localEulerZ());
    const Vector3& s = o.transform().localScale();
    // An axis scaled to 0 has no inverse; it yields 0 here, where a plain division would give an
    // infinity or NaN.
    auto safe = [](float a, float b) { return b == 0 ? 0.f : a / b; };
    return {safe(v.x, s.x), safe(v.y, s.y), safe(v.z, s.z)};
}

// Comparing floats with == treats -0 and 0 as equal and would hide the differences these tests
// look for; as integers they differ in the sign bit.
std::array<uint32_t, 3> Bits(Vector3 v) {
    return {std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y), std::bit_cast<uint32_t>(v.z)};
}

// A chain of transforms that change nothing passes points through at once; every change that makes
// one of them do something (even a position of -0) must bring the level by level walk back, bit for
// bit, and undoing it must give the pass-through again.
TEST(Transform, PointsThroughAChainThatChangesNothingMatchTheWalkBitForBit) {
    struct Case {
        const char* change;
        std::function<void(Chain&)> apply;
    };
    const Case cases[] = {
        {"nothing", [](Chain&) {}},
        {"the root moves",
         [](Chain& c) {
             c.root->transform().SetLocalPosition({1, 0, 0});
         }},
        {"the root moves to -0",
         [](Chain& c) {
             // This position equals 0 when compared, yet it matters on the way down: -0 minus 0
             // stays -0, while -0 minus -0 gives +0. A root like this therefore cannot be skipped
             // for a point whose x is -0.
             c.root->transform().SetLocalPosition({-0.f, 0, 0});
         }},
        {"the middle scales",
         [](Chain& c) {
             c.middle->transform().SetLocalScale({2, 1, 1});
         }},
        {"the middle scales and back",
         [](Chain& c) {
             c.middle->transform().SetLocalScale({1, 3, 1});
             // The pose is requested while the scale is still in force, so the pass-through has to
             // be won back afterwards and not merely left in place.
             c.leaf->transform().position();
             c.middle->transform().SetLocalScale({1, 1, 1});
         }},
        {"the root turns a little", [](Chain& c) { c.root->transform().SetLocalEulerZ(0.001f); }},
        {"the middle goes under a moved object", [](Chain& c) { c.middle->SetParent(c.other, false); }},
        {"the middle goes under a moved object and back",
         [](Chain& c) {
             c.middle->SetParent(c.other, false);
             // As above, asking between the two changes makes the detour take effect before it is
             // undone.
             c.leaf->transform().position();
             c.middle->SetParent(c.root, false);
         }},
    };
    // Negative zeros lose their sign when +0 is added to them, so they reveal whether a level was
    // really walked or skipped.
    const Vector3 points[] = {{-0.f, -0.f, -0.f}, {1.5f, -2.25f, 3}, {-0.f, 7, -1e-30f}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.change);
        test::TestWorld world;
        Chain c{};
        c.root = world.Object("Root");
        c.middle = world.Object("Middle", c.root);
        c.leaf = world.Object("Leaf", c.middle);
        c.other = world.Object("Other");
        // Moved before the row's change is applied, so that going under it shifts the middle and
        // the leaf.
        c.other->transform().SetLocalPosition({2, 3, 0});
        for (GameObject* o : {c.root, c.middle, c.leaf, c.other}) o->transform().position();
        row.apply(c);
        // Asked both before the stale poses are worked out again and after.
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass);
            for (const Vector3& p : points) {
                EXPECT_EQ(Bits(c.leaf->transform().TransformPoint(p)), Bits(UpRef(*c.leaf, p)));
                EXPECT_EQ(Bits(c.leaf->transform().InverseTransformPoint(p)), Bits(DownRef(*c.leaf, p)));
                EXPECT_EQ(Bits(c.middle->transform().InverseTransformPoint(p)), Bits(DownRef(*c.middle, p)));
            }
            // The leaf's position is a point in its parent's space, which is why the walk starts
            // at the middle.
            EXPECT_EQ(Bits(c.leaf->transform().position()),
                      Bits(UpRef(*c.middle, c.leaf->transform().localPosition())));
            // Setting a world position must store the same local value as the walk down through
            // the parents. It also means the leaf usually has a position of its own in the second
            // pass.
            c.leaf->transform().SetPosition(points[2]);
            EXPECT_EQ(Bits(c.leaf->transform().localPosition()), Bits(DownRef(*c.middle, points[2])));
            // Brings the poses up to date, so that the second pass begins with nothing stale.
            for (GameObject* o : {c.root, c.middle, c.leaf}) o->transform().position();
        }
    }
}

// A planar pose is what SetPosition at the object's own world depth and then SetEulerZ leave, bit
// for bit, under any chain and whether or not the poses above were asked for; a child then sees
// the new turn.
TEST(Transform, APlanarPoseIsThatOfSettingPositionAtItsDepthThenTurning) {
    struct Case {
        const char* chain;
        std::function<void(GameObject&)> above;
        bool askAbove;
    };
    // A null function stands for an object without parents; otherwise the change is applied to the
    // topmost of two objects above it.
    const Case cases[] = {
        {"no parent", nullptr, true},
        {"a chain that changes nothing", [](GameObject&) {}, true},
        {"a chain that changes nothing, not asked", [](GameObject&) {}, false},
        {"a chain at -0",
         [](GameObject& p) {
             p.transform().SetLocalPosition({-0.f, 0, -0.f});
         },
         true},
        {"a moved, turned and deep chain",
         [](GameObject& p) {
             p.transform().SetLocalPosition({1.5f, -2, 0.25f});
             p.transform().SetLocalEulerZ(33);
             p.transform().SetLocalScale({2, 0.5f, 3});
         },
         true},
    };
    // The first pose is given twice to cover setting what is already there; the others bring in
    // zeros with a sign, a tiny value and a large turn.
    const struct {
        float x, y, degrees;
    } steps[] = {
        {0.3f, -1.7f, -90}, {0.3f, -1.7f, -90}, {-0.f, 2.5f, 12.5f}, {4, 4, -0.f}, {1e-30f, -3, 179}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.chain);
        test::TestWorld world;
        GameObject* objects[2];
        GameObject* children[2];
        // Builds two identical setups: the first is driven by SetPlanarPose, the second by the
        // separate setters it has to match.
        for (int k = 0; k < 2; ++k) {
            GameObject* top = row.above ? world.Object("Top") : nullptr;
            GameObject* holder = row.above ? world.Object("Holder", top) : nullptr;
            if (row.above) row.above(*top);
            objects[k] = world.Object("Racer", holder);
            // Starts at a depth of -0, so a lost sign in z would show up in the bits.
            objects[k]->transform().SetLocalPosition({0, 0, -0.f});
            children[k] = world.Object("Exhaust", objects[k]);
            children[k]->transform().SetLocalPosition({-0.28f, 0.1f, 0});
            // When this is skipped, the poses above are still unasked at the first step.
            if (row.askAbove && holder) holder->transform().position();
        }
        Transform& planar = objects[0]->transform();
        Transform& stepwise = objects[1]->transform();
        for (const auto& step : steps) {
            planar.SetPlanarPose({step.x, step.y}, step.degrees);
            // Passing the current world depth back in is what keeps z in place. Under the deep
            // chain the depth is 0.25 + 3 * 0 = 0.25, and on the way down (0.25 - 0.25) / 3 gives
            // 0 again.
            stepwise.SetPosition({step.x, step.y, stepwise.positionZ()});
            stepwise.SetEulerZ(step.degrees);
            EXPECT_EQ(Bits(planar.localPosition()), Bits(stepwise.localPosition()));
            EXPECT_EQ(std::bit_cast<uint32_t>(planar.localEulerZ()),
                      std::bit_cast<uint32_t>(stepwise.localEulerZ()));
            // The child is checked against the reference walk as well as its twin, since both
            // setups could be wrong in the same way.
            EXPECT_EQ(Bits(children[0]->transform().position()), Bits(UpRef(*objects[0], {-0.28f, 0.1f, 0})));
            EXPECT_EQ(Bits(children[0]->transform().position()), Bits(children[1]->transform().position()));
            EXPECT_EQ(std::bit_cast<uint32_t>(planar.eulerZ()), std::bit_cast<uint32_t>(stepwise.eulerZ()));
        }
    }
}

}  // namespace
