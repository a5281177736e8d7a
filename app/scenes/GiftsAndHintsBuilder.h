#pragma once

namespace engine {
class GameObject;
}

// The small gift features around the board and the idle hints: the speed-x2 window's three coin
// gifts and their table, the booster popup at the two booster icons, the free-video vehicle
// button and the shared video countdowns, the delivery box template and its window, the
// free-upgrade table and window, the all-planes speed start-up and the idle hint hands. Called
// after the windows and the tutorial layer exist.
void BuildGiftsAndHints(engine::GameObject& canvas);
