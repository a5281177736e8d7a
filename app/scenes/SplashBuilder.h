#pragma once

namespace engine {
class GameObject;
}

// The splash page on a canvas: a full panel with the title "Hangar", the splash clip with its
// still picture, and the progress bar; the splash manager beside it (not on the page, so that
// hiding the page does not end its routines). The start scene's copy switches to the main scene;
// the main scene's copy runs the in-scene loading. Call inside the scene's build, after the rest
// of the canvas, so that the page draws on top.
void BuildSplash(engine::GameObject& canvasRoot, bool inMainScene);
