#include <gtest/gtest.h>

#include "app/scenes/TopBarBuilder.h"
#include "app/scenes/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Text.h"
#include "progression/UserManager.h"
#include "support/TestWorld.h"
#include "ui/GameHudController.h"

namespace {

// The player's name stays on one line inside its label, clear of the coin balance beside it:
// the fallback name of 18 characters shrinks, a short name keeps the full size.
TEST(TopBarNameTest, ANameFitsItsLabelOnOneLine) {
    struct Case {
        std::string name;
        bool fullSize;
    };
    const Case cases[] = {{"Captain_" + std::string(10, 'w'), false}, {"Ace", true}};
    test::TestWorld world;
    engine::Screen::SetResolution(1080, 1920);
    BuildTopBar(uikit::Canvas("Canvas", 0)->gameObject());
    world.Frames(1);
    engine::Text& label = *GameHudController::ins->userNameText;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserManager::userName = c.name;
        GameHudController::ins->SetUserNameText();
        const engine::TextLayout layout = label.Layout();
        ASSERT_EQ(layout.lines.size(), 1u);
        EXPECT_LE(layout.size.x, label.rectTransform().size().x);
        EXPECT_EQ(layout.fontSize == label.resizeTextMaxSize, c.fullSize) << layout.fontSize;
    }
}

}  // namespace
