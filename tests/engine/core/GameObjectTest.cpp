/*
 * Exercises the object tree from the outside: looking objects and components up, moving them
 * between parents and places, and what references, state dumps and text resources give back. The
 * lookup tests share one small tree with inactive parts in it, so a search can be checked for what
 * it leaves out. Objects are made through a TestWorld, which therefore comes first. Most
 * destroying here happens outside a frame, where the effect shows at once, while one test does it
 * from an Update to see the delay.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StateDump.h"
#include "support/TestWorld.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;

struct Wheel : Component {};
struct Engine : Component {};

// Canvas/Top/Coins, Canvas/Top/Hidden (inactive), Canvas/Side/Coins, Garage/Bay (Garage inactive)
struct Tree {
    GameObject *canvas, *top, *coins, *hidden, *side, *sideCoins, *garage, *bay;
};

// Builds Top before Side, so the Coins under Top is the one that a search by bare name or tag
// meets first. The two switches come last and turn off only Hidden and Garage themselves; Bay
// keeps its own flag and is inactive through its parent.
Tree BuildTree(test::TestWorld& world) {
    Tree t{};
    t.canvas = world.Object("Canvas");
    t.top = world.Object("Top", t.canvas);
    t.coins = world.Object("Coins", t.top);
    t.hidden = world.Object("Hidden", t.top);
    t.side = world.Object("Side", t.canvas);
    t.sideCoins = world.Object("Coins", t.side);
    t.garage = world.Object("Garage");
    t.bay = world.Object("Bay", t.garage);
    t.hidden->SetActive(false);
    t.garage->SetActive(false);
    return t;
}

TEST(Find, ByPath) {
    test::TestWorld world;
    Tree t = BuildTree(world);
    // A leading slash ties the path to a root, so "/Top/Coins" finds nothing while "Top/Coins" may
    // begin further down. Neighbouring names must be parent and child, which rules out
    // "Canvas/Coins". Hidden and Bay exist but are inactive, so they come back as null.
    const std::pair<const char*, GameObject*> cases[] = {
        {"Canvas/Top/Coins", t.coins},
        {"/Canvas/Top/Coins", t.coins},
        {"Top/Coins", t.coins},
        {"Side/Coins", t.sideCoins},
        {"Coins", t.coins},
        {"Canvas", t.canvas},
        {"/Top/Coins", nullptr},
        {"/Coins", nullptr},
        {"Canvas/Coins", nullptr},
        {"Canvas/Top/Missing", nullptr},
        {"Canvas/Top/Hidden", nullptr},
        {"Garage/Bay", nullptr},
        {"", nullptr},
        {"/", nullptr},
    };
    for (auto [path, expected] : cases) EXPECT_EQ(GameObject::Find(path), expected) << path;
    // FindChild starts at its own object and, unlike Find, also returns an inactive one.
    EXPECT_EQ(t.canvas->FindChild("Top/Hidden"), t.hidden);
    EXPECT_EQ(t.hidden->Path(), "Canvas/Top/Hidden");
}

TEST(Find, ByTagAndTypeActiveOrNot) {
    test::TestWorld world;
    Tree t = BuildTree(world);
    t.coins->SetTag("Money");
    t.hidden->SetTag("Money");
    t.sideCoins->SetTag("Money");
    t.coins->AddComponent<Wheel>();
    auto* hiddenWheel = t.hidden->AddComponent<Wheel>();
    auto* bayWheel = t.bay->AddComponent<Wheel>();
    auto* sideWheel = t.sideCoins->AddComponent<Wheel>();
    t.canvas->AddComponent<Engine>();

    EXPECT_EQ(GameObject::FindWithTag("Money"), t.coins);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Money"), (std::vector<GameObject*>{t.coins, t.sideCoins}));
    EXPECT_EQ(GameObject::FindWithTag("Nothing"), nullptr);
    // Four wheels exist. The ones on Hidden and Bay sit on inactive objects, which leaves two
    // unless inactive ones are asked for.
    EXPECT_EQ(GameObject::FindObjectsOfType<Wheel>().size(), 2u);
    EXPECT_EQ(GameObject::FindObjectsOfType<Wheel>(true).size(), 4u);
    EXPECT_EQ(GameObject::FindObjectOfType<Engine>(), t.canvas->GetComponent<Engine>());
    EXPECT_EQ(t.canvas->GetComponentsInChildren<Wheel>(),
              (std::vector<Wheel*>{t.coins->GetComponent<Wheel>(), sideWheel}));
    EXPECT_EQ(t.canvas->GetComponentsInChildren<Wheel>(true).size(), 3u);
    EXPECT_EQ(t.garage->GetComponentInChildren<Wheel>(), nullptr);
    EXPECT_EQ(t.garage->GetComponentInChildren<Wheel>(true), bayWheel);
    EXPECT_EQ(t.coins->GetComponentInParent<Engine>(), t.canvas->GetComponent<Engine>());

    // No frame is running, so both are gone before the next check. The wheel of the side Coins
    // goes with its object: four less two leaves the ones on the top Coins and on Bay.
    GameObject::Destroy(hiddenWheel);
    GameObject::Destroy(t.sideCoins);
    EXPECT_EQ(GameObject::FindObjectsOfType<Wheel>(true).size(), 2u);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Money"), (std::vector<GameObject*>{t.coins}));
}

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(Hierarchy, SetParentKeepsWorldPositionOrLocal) {
    test::TestWorld world;
    GameObject* from = world.Object("From");
    from->transform().SetLocalPosition({3, -2, 1});
    from->transform().SetLocalEulerZ(30);
    GameObject* to = world.Object("To");
    to->transform().SetLocalPosition({10, 5, 0});
    to->transform().SetLocalEulerZ(90);
    to->transform().SetLocalScale({2, 2, 1});
    GameObject* item = world.Object("Item", from);
    item->transform().SetLocalPosition({1, 0, 0});
    item->transform().SetLocalEulerZ(15);
    Vector3 world0 = item->transform().position();
    float rotation0 = item->transform().eulerZ();

    item->SetParent(to);
    ExpectNear(item->transform().position(), world0);
    EXPECT_NEAR(item->transform().eulerZ(), rotation0, 1e-4);
    EXPECT_EQ(item->parent(), to);
    EXPECT_EQ(from->childCount(), 0u);

    item->SetParent(nullptr);
    ExpectNear(item->transform().position(), world0);
    ExpectNear(item->transform().localPosition(), world0);

    item->transform().SetLocalPosition({1, 0, 0});
    item->SetParent(to, false);
    ExpectNear(item->transform().localPosition(), {1, 0, 0});
    // With false the local values are kept and the world ones change: {1, 0, 0} doubled by the
    // scale is {2, 0, 0}, turned by 90 degrees {0, 2, 0}, and moved by {10, 5, 0} it ends at {10,
    // 7, 0}.
    ExpectNear(item->transform().position(), {10, 7, 0});
}

TEST(Hierarchy, SetParentRefusesCyclesAndKeepsTheSceneOfAKeptObject) {
    test::TestWorld world;
    engine::LogCapture capture;
    GameObject* a = world.Object("A");
    GameObject* b = world.Object("B", a);
    // B is already under A, so this call logs no error. The next two would put A below its own
    // child and below itself; they are the two errors counted.
    b->SetParent(a);
    a->SetParent(b);
    a->SetParent(a);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 2u);

    GameObject* kept = world.Object("Kept");
    GameObject* part = world.Object("Part", kept);
    GameObject::DontDestroyOnLoad(kept);
    engine::Scene* keptScene = &world.runtime().scenes().keptScene();
    EXPECT_EQ(part->scene(), keptScene);
    // A detached object becomes a root of the scene it is in, so the kept scene now has both Kept
    // and Part as roots. Under A it takes A's scene instead.
    part->SetParent(nullptr);
    EXPECT_EQ(part->scene(), keptScene);
    EXPECT_EQ(keptScene->rootCount(), 2u);
    part->SetParent(a);
    EXPECT_EQ(part->scene(), &world.runtime().scenes().GetActiveScene());
}

TEST(Hierarchy, SiblingIndexOperations) {
    test::TestWorld world;
    GameObject* parent = world.Object("Parent");
    std::vector<GameObject*> kids;
    for (const char* name : {"a", "b", "c", "d"}) kids.push_back(world.Object(name, parent));
    auto order = [&] {
        std::string out;
        for (size_t i = 0; i < parent->childCount(); ++i) out += parent->GetChild(i)->name();
        return out;
    };
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* expected;
    };
    // The index is the place after the move: with "a" taken out, index 2 of "bcd" gives "bcad".
    // Indexes outside the row are clamped, so 99 means last and -5 first.
    const Case cases[] = {
        {"to the front", [&] { kids[2]->SetAsFirstSibling(); }, "cabd"},
        {"to the back", [&] { kids[2]->SetAsLastSibling(); }, "abdc"},
        {"to a middle index", [&] { kids[0]->SetSiblingIndex(2); }, "bcad"},
        {"past the end", [&] { kids[0]->SetSiblingIndex(99); }, "bcda"},
        {"below zero", [&] { kids[3]->SetSiblingIndex(-5); }, "dabc"},
        {"to its own index", [&] { kids[1]->SetSiblingIndex(1); }, "abcd"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Puts the row back to "abcd" whatever the last case left: going upwards, a child placed
        // at i no longer moves when the later ones are placed behind it.
        for (int i = 0; i < 4; ++i) kids[i]->SetSiblingIndex(i);
        ASSERT_EQ(order(), "abcd");
        test.act();
        EXPECT_EQ(order(), test.expected);
        for (size_t i = 0; i < parent->childCount(); ++i)
            EXPECT_EQ(parent->GetChild(i)->GetSiblingIndex(), static_cast<int>(i));
    }
}

TEST(Refs, BecomeNullWhenTheObjectIsDestroyed) {
    test::TestWorld world;
    GameObject* car = world.Object("Car");
    GameObject* wheelObject = world.Object("WheelHolder", car);
    Ref<Wheel> wheel(wheelObject->AddComponent<Wheel>());
    Ref<Engine> engineRef(car->AddComponent<Engine>());
    Ref<GameObject> carRef(car), holderRef(wheelObject);
    Ref<Wheel> empty;
    EXPECT_FALSE(empty);
    EXPECT_TRUE(wheel && engineRef && carRef && holderRef);
    EXPECT_EQ(wheel->gameObject().parent(), car);

    // Inside a frame: alive until the end of that frame.
    struct Destroyer : Component {
        Ref<Engine> target;
        bool stillThere = false;
        void Update() override {
            GameObject::Destroy(target.get());
            stillThere = static_cast<bool>(target);
        }
    };
    auto* destroyer = world.Object("Destroyer")->AddComponent<Destroyer>();
    destroyer->target = engineRef;
    world.Frames(1);
    EXPECT_TRUE(destroyer->stillThere);
    EXPECT_FALSE(engineRef);
    EXPECT_TRUE(carRef);

    GameObject::DestroyImmediate(car);
    EXPECT_FALSE(carRef);
    EXPECT_FALSE(holderRef);
    EXPECT_FALSE(wheel);
    EXPECT_TRUE(wheel == empty);
}

struct Garage : Component, engine::StateSource {
    int cars = 3;
    std::string StateName() const override { return "Garage"; }
    nlohmann::json DumpState() const override { return {{"cars", cars}}; }
};

TEST(StateDump, CollectsStateSourcesActiveOrNotAndWriters) {
    test::TestWorld world;
    GameObject* o = world.Object("Garage");
    o->AddComponent<Garage>()->cars = 7;
    o->SetActive(false);
    engine::StateDump::Register("Clock", [] { return nlohmann::json("noon"); });
    nlohmann::json dump = engine::StateDump::Collect();
    EXPECT_EQ(dump["Garage"]["cars"], 7);
    EXPECT_EQ(dump["Clock"], "noon");
    // Outside a frame the object is gone at once, and its dump with it. The writer belongs to no
    // object and is taken out by name.
    GameObject::Destroy(o);
    engine::StateDump::Unregister("Clock");
    dump = engine::StateDump::Collect();
    EXPECT_FALSE(dump.contains("Garage"));
    EXPECT_FALSE(dump.contains("Clock"));
}

TEST(Resources, LoadTextStaysInsideItsRoot) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "Jsons");
    std::ofstream(dir.path() / "Jsons" / "rewards.json") << R"({"day":1})";
    std::ofstream(dir.path() / "Jsons" / "notes.txt") << "plain";
    std::ofstream(dir.path() / "secret.json") << "outside";
    // The root is shared by the whole process, so it is remembered here and put back at the end.
    auto previous = engine::Resources::Root();
    engine::Resources::SetRoot(dir.path() / "Jsons");
    // A name without an extension finds both the .json and the .txt file. The two paths to
    // secret.json point at a file that exists, so null there comes from the root's limit and not
    // from a missing file.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"rewards", R"({"day":1})"},
        {"notes", "plain"},
        {"notes.txt", "plain"},
        {"missing", std::nullopt},
        {"", std::nullopt},
        {"../secret", std::nullopt},
        {(dir.path() / "secret.json").string(), std::nullopt},
        {"/etc/hostname", std::nullopt},
    };
    for (auto& [path, expected] : cases) EXPECT_EQ(engine::Resources::LoadText(path), expected) << path;
    engine::Resources::SetRoot(previous);
}

}  // namespace
