/*
 * Lays out the child cells and picks which half of their icons is visible each time the object is
 * enabled. OnEnable rebuilds both groups from the children, so cells added or removed in between
 * are picked up, and then shows one group and hides the other.
 */
#include "ui/BackgroundFadeManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "session/GameManager.h"
#include "ui/BackgroundRandomOffBike.h"

// Both formulas meet their minimum without a jump: 1350 in the main race gives 600 / 4 = 150, and
// 2750 elsewhere gives 1500 / 6 = 250.
int BackgroundFadeManager::Spacing(int screenWidth, bool mainRace) {
    if (mainRace) return screenWidth - 750 < 600 ? 150 : (screenWidth - 750) / 4;
    return screenWidth - 1250 < 1500 ? 250 : (screenWidth - 1250) / 6;
}

void BackgroundFadeManager::OnEnable() {
    bfmGroupA.clear();
    bfmGroupB.clear();
    LayOut(Spacing(engine::Screen::width, GameManager::IsMainRace()));
    for (size_t i = 0; i < gameObject().childCount(); ++i) {
        engine::GameObject* cell = gameObject().GetChild(i);
        if (cell->childCount() == 0) continue;
        auto* icon = cell->GetChild(0)->GetComponent<BackgroundRandomOffBike>();
        if (!icon) continue;
        (i % 2 == 0 ? bfmGroupA : bfmGroupB).emplace_back(icon);
    }
    // A negative value marks the first enable, which draws the group. Later enables store 20 or
    // 60, on either side of the 51 threshold, so the next one picks the other group.
    if (random < 0) {
        random = std::uniform_int_distribution<int>(0, 99)(cosmetic_);
        ShowGroup(random <= 49);
    } else if (random >= 51) {
        random = 20;
        ShowGroup(true);
    } else {
        random = 60;
        ShowGroup(false);
    }
}

// Rows of `columns` cells around the object's centre.
void BackgroundFadeManager::LayOut(int spacingPixels) const {
    const size_t count = gameObject().childCount();
    if (count == 0 || columns <= 0) return;
    const float step = static_cast<float>(spacingPixels) / kPixelsPerUnit;
    // Rounds up so that a part-filled last row counts: 14 cells in 6 columns make 19 / 6 = 3 rows.
    const size_t rows = (count + static_cast<size_t>(columns) - 1) / static_cast<size_t>(columns);
    for (size_t i = 0; i < count; ++i) {
        const float column = static_cast<float>(i % static_cast<size_t>(columns)) - (columns - 1) * 0.5f;
        const float row =
            static_cast<float>(i / static_cast<size_t>(columns)) - (static_cast<float>(rows) - 1) * 0.5f;
        // Row is negated so that the first cells stand at the top.
        gameObject().GetChild(i)->transform().SetLocalPosition({column * step, -row * step, 0});
    }
}

void BackgroundFadeManager::ShowGroup(bool groupA) const {
    const auto& shown = groupA ? bfmGroupA : bfmGroupB;
    const auto& hidden = groupA ? bfmGroupB : bfmGroupA;
    for (const auto& icon : hidden)
        if (icon) icon->Hide();
    for (const auto& icon : shown)
        if (icon) icon->Show();
}
