#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/frontend/DrawList.h"
#include "app/frontend/PictureTable.h"
#include "app/frontend/SceneDrawer.h"
#include "app/frontend/Screenshot.h"
#include "app/scenes/SceneCatalog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/LaunchSettings.h"
#include "session/ENUM_luckyBonus.h"
#include "support/TestWorld.h"
#include "ui/CongratulatonManeger.h"

namespace {

struct Screen {
    int width, height;
};

// The congratulation page of the real main scene, opened for a lucky-spin prize of 20 diamonds,
// drawn with the shipped pictures at a phone's and a tablet's size. It names what it grants
// and shows its picture. HANGAR_KEEP_SCREENSHOTS names a folder where the frames are kept.
class RewardPageShot : public testing::TestWithParam<Screen> {};

TEST_P(RewardPageShot, TheCongratulationPageShowsThePrizeAndItsAmount) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    test::TestWorld world("2026-03-01T10:00:00Z");
    engine::Screen::SetResolution(GetParam().width, GetParam().height);
    // Offline, as the scenarios play: the start scene's connectivity check answers at once.
    platform::LaunchSettings offline;
    offline.offline = true;
    platform::LaunchSettings::Set(offline);
    engine::SceneManager& scenes = engine::SceneManager::Get();
    SceneCatalog::RegisterAll(scenes);
    scenes.LoadSceneNow(SceneCatalog::kStartScene);
    for (int frame = 0; frame < 1200 && scenes.GetActiveScene().buildIndex() != SceneCatalog::kMainScene;
         ++frame)
        world.Frames(1);
    world.Advance(8);
    ASSERT_NE(CongratulatonManeger::ins, nullptr);
    CongratulatonManeger::ins->SetCongratulatonEvent(ENUM_luckyBonus::_20Diamond);
    world.Frames(30);
    // A new player's tutorial talk would cover the page in the picture; it is not what is shown.
    if (engine::GameObject* tutorial = engine::GameObject::Find("Canvas/Tutorial"))
        tutorial->SetActive(false);

    engine::GameObject* page = engine::GameObject::Find("Canvas/CongratulationPage");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->activeInHierarchy());
    auto* image = page->FindChild("Picture/BonusImage")->GetComponent<engine::Image>();
    ASSERT_TRUE(image->sprite);
    const frontend::PictureTable table = frontend::PictureTable::LoadShipped();
    const frontend::Picture* picture = table.Find(image->sprite->name);
    ASSERT_NE(picture, nullptr) << image->sprite->name;
    EXPECT_FALSE(picture->plain());
    const std::string amount = page->FindChild("Picture/BonusText")->GetComponent<engine::Text>()->text;
    EXPECT_NE(amount.find("20"), std::string::npos) << amount;

    frontend::PictureTable::Install(&table);
    frontend::DrawList list;
    frontend::SceneDrawer::Draw(list);
    frontend::PictureTable::Install(nullptr);
    int pictures = 0;
    for (const auto& command : list.commands())
        if (command.shape() && command.shape()->picture == picture->text) ++pictures;
    EXPECT_GE(pictures, 1) << "the prize's picture is drawn";
    test::TempDir dir;
    const std::string name = "congratulation-" + std::to_string(GetParam().width) + "x" +
                             std::to_string(GetParam().height) + ".png";
    const char* keep = std::getenv("HANGAR_KEEP_SCREENSHOTS");
    const std::filesystem::path path = (keep ? std::filesystem::path(keep) : dir.path()) / name;
    std::string error;
    EXPECT_TRUE(
        frontend::Screenshot::SaveList(list, GetParam().width, GetParam().height, path.string(), &error))
        << error;
}

INSTANTIATE_TEST_SUITE_P(Screens, RewardPageShot, testing::Values(Screen{1080, 1920}, Screen{1536, 2048}),
                         [](const auto& info) { return "w" + std::to_string(info.param.width); });

}  // namespace
