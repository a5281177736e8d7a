#pragma once

namespace engine {
class GameObject;
}

// The tutorial's managers (step table, step runner, HUD control table) and its plain step view,
// laid over the given canvas: input blocker, first-level bottom panel, pointer, click-catcher,
// hint strip, speech panel and skip control. Build it after the HUD and the windows: it draws on
// top, fills TutorialElementPosition's control table with their controls, and hands its layer to
// the window hub and the touch controller.
void BuildTutorial(engine::GameObject& canvasRoot);

// In the main race, the HUD controls that the tutorial and the player's level reveal start hidden:
// the controls of the tutorial's element table, the daily-reward icon and the video vehicle
// button. Call it once every HUD builder has run.
void HideUntilRevealed();
