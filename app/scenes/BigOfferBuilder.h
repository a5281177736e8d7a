#pragma once

namespace engine {
class GameObject;
}
class UfoGuiManager;

// The first diamond shop as the diamond shop window's "Festival" tab, and the big-offer page
// that the window makes once a run when it opens online.
void BuildBigOffer(engine::GameObject& canvasRoot);

// The UFO page's offer line and offer button, added while a big offer is stored.
void AddUfoOfferForm(engine::GameObject& page, UfoGuiManager& gui);
