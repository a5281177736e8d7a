#pragma once

namespace engine {
class GameObject;
}

// Screen fitting: the safe-area panel, the camera fitter with its anchors, the letterbox bars and
// the background grid behind the board. Build it once the camera, the board and the HUD exist.
void BuildScreenFitting(engine::GameObject& playfield, engine::GameObject& canvas);

// Page boxes laid out for the reference canvas keep clear of the top bar and the bottom buttons on
// a shorter canvas (a tablet's, matched on width): each centred box of the full and half pages
// shrinks to keep the room it had on the reference canvas, up to the clearance those bars need.
// Build it after every page is made and sized.
void FitPagesToShortScreens(engine::GameObject& canvas);
