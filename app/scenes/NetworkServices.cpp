/*
 * Hangs each of the three network components on its own child of the kept root, so they live as
 * long as it does, then hands the new API client to FillGemShop.
 */
#include "app/scenes/NetworkServices.h"

#include "app/scenes/DiamondShopBuilder.h"
#include "backend/ServerApi.h"
#include "engine/core/GameObject.h"
#include "foundations/Utility/NTPDate.h"
#include "foundations/WebRequest.h"

void AddNetworkServices(engine::GameObject& keptRoot) {
    auto* web = engine::GameObject::Create("WebRequest", &keptRoot)->AddComponent<WebRequest>();
    web->connectionCheckTimeout = 30;
    engine::GameObject::Create("NTPDate", &keptRoot)->AddComponent<Utility::NTPDate>();
    FillGemShop(*engine::GameObject::Create("ServerApi", &keptRoot)->AddComponent<ServerApi>());
}
