#pragma once

class ServerApi;
namespace engine {
class GameObject;
}

// The diamond shop page inside the hub's diamond shop window: the pack items, the membership
// button, the page and its catalogue manager.
void BuildDiamondShopPage(engine::GameObject& canvasRoot);

// The API client's diamond packs, from the shipped table the page falls back to.
void FillGemShop(ServerApi& api);
