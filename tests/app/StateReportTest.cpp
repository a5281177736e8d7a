/*
 * Checks the JSON report of a running game: a scene is built by hand, turned into a report,
 * compared with the expected JSON and written to disk. Components reach the report by two routes,
 * a describer registered on the tree dump for Label and the StateSource interface for Wallet. The
 * fixture runs one frame before each test, so the expected clock and tree depend on its steps.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/HangarProcess.h"
#include "app/StateReport.h"
#include "app/TreeDump.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/StateDump.h"
#include "support/TestWorld.h"

namespace {

struct Label : engine::Component {
    std::string text;
    explicit Label(std::string t) : text(std::move(t)) {}
};

struct Wallet : engine::Component, engine::StateSource {
    std::string StateName() const override { return "Wallet"; }
    nlohmann::json DumpState() const override { return {{"coins", 42}}; }
};

class StateReportTest : public ::testing::Test {
  protected:
    test::TestWorld world{"2026-03-01T10:00:00Z"};
    TreeDump tree;

    void SetUp() override {
        tree.AddDescriberFor<Label>([](const Label& l, nlohmann::json& out) { out["text"] = l.text; });
        auto* canvas = world.Object("Canvas");
        world.Object("Coins", canvas)->AddComponent<Label>("1,250");
        auto* shop = world.Object("Shop", canvas);
        world.Object("Title", shop)->AddComponent<Label>("Shop");
        // Title stays active itself under an inactive parent, which is what makes activeSelf and
        // activeInHierarchy differ in the expected tree.
        shop->SetActive(false);
        world.Object("Gone", canvas);
        auto* keeper = world.Object("Managers");
        keeper->AddComponent<Wallet>();
        // Kept objects are listed under "kept" and not in "tree", so the expected tree holds
        // Canvas alone.
        engine::GameObject::DontDestroyOnLoad(keeper);
        world.Frames(1);
    }
};

TEST_F(StateReportTest, TreeHasActiveFlagsChildrenAndDescribedFields) {
    // No frame runs between Destroy and Build, so the report must leave the object out as soon as
    // it is destroyed.
    engine::GameObject::Destroy(engine::GameObject::Find("Canvas/Gone"));
    nlohmann::json report = StateReport::Build(world.runtime(), tree);
    nlohmann::json expectedTree = nlohmann::json::parse(R"([
      {"name": "Canvas", "activeSelf": true, "activeInHierarchy": true, "children": [
        {"name": "Coins", "activeSelf": true, "activeInHierarchy": true, "text": "1,250", "children": []},
        {"name": "Shop", "activeSelf": false, "activeInHierarchy": false, "children": [
          {"name": "Title", "activeSelf": true, "activeInHierarchy": false, "text": "Shop", "children": []}
        ]}
      ]}
    ])");
    EXPECT_EQ(report["tree"], expectedTree) << report["tree"].dump(2);
    EXPECT_EQ(report["kept"][0]["name"], "Managers");
    EXPECT_EQ(report["state"]["Wallet"]["coins"], 42);
    EXPECT_EQ(report["scene"], world.runtime().scenes().GetActiveScene().name());
    // The one frame of SetUp moves the clock on from 10:00:00 by 16 ms.
    EXPECT_EQ(report["now"], "2026-03-01T10:00:00.016Z");
}

TEST_F(StateReportTest, WriteReplacesTheFileWholeOrReportsWhyNot) {
    test::TempDir dir;
    std::filesystem::path file = dir.path() / "state.json";
    std::ofstream(file) << "old";
    nlohmann::json report = StateReport::Build(world.runtime(), tree);
    std::string error;
    ASSERT_TRUE(StateReport::Write(file, report, error)) << error;
    EXPECT_EQ(nlohmann::json::parse(test::ReadFile(file)), report);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "state.json.tmp"));

    // A missing folder makes the write fail: the error must name the path and the folder must not
    // be created on the way.
    EXPECT_FALSE(StateReport::Write(dir.path() / "missing" / "state.json", report, error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
}

}  // namespace
