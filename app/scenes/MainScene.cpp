#include "app/scenes/PlayfieldBuilder.h"
#include "app/scenes/SceneCatalog.h"
#include "app/scenes/TopBarBuilder.h"
#include "app/scenes/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/world/Camera.h"
#include "foundations/DevelopmentManager.h"
#include "playfield/CarRepository.h"
#include "session/CoinManager.h"
#include "session/DiamondManager.h"
#include "session/GoldManager.h"

namespace {

void BuildCamera() {
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform().localPosition = {0, 0, -10};
    // Ten world units tall: the board, the race path around it and room for the bars.
    camera->AddComponent<engine::Camera>()->orthographicSize = 5;
}

void BuildManagers() {
    engine::GameObject* managers = engine::GameObject::Create("Managers");
    managers->AddComponent<DevelopmentManager>();
    auto* cars = managers->AddComponent<CarRepository>();
    cars->carAssetsUrl = "Jsons/REPO_cars";
    cars->carOrderAssetsUrl = "Jsons/REPO_carOrder";
    managers->AddComponent<CoinManager>();
    managers->AddComponent<DiamondManager>();
    managers->AddComponent<GoldManager>();
}

}  // namespace

void SceneCatalog::BuildMainScene(engine::Scene&) {
    BuildCamera();
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    BuildManagers();
    BuildPlayfield(*engine::GameObject::Create("Playfield"));
    engine::RectTransform* canvas = uikit::Canvas("Canvas", 0);
    BuildTopBar(canvas->gameObject());
}
