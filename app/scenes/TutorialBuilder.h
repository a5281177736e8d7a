#pragma once

namespace engine {
class GameObject;
}

// The tutorial's managers (step table, step runner, HUD control table) and its plain step view,
// laid over the given canvas: input blocker, first-level bottom panel, pointer, click-catcher,
// hint strip, speech panel and skip control. Build it after the HUD so it draws on top; the HUD
// builders fill TutorialElementPosition's elementPosition with their controls.
void BuildTutorial(engine::GameObject& canvasRoot);
