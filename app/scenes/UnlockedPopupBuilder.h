#pragma once

namespace engine {
class GameObject;
}

// The feature-unlocked popup's filler on the window hub's unlock window: its picture, play controls
// and tabs, and its close. Build it after the windows.
void BuildUnlockedPopup();
