#include "app/scenes/SceneCatalog.h"
#include "app/scenes/SceneKit.h"
#include "backend/EventBundleManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/world/Camera.h"

// The event race's scene. Its bundle manager comes first: it makes the race a thunder race
// before any other manager of the scene reads the race type.
void SceneCatalog::BuildEventScene(engine::Scene&) {
    engine::GameObject* managers = engine::GameObject::Create("Managers");
    scenekit::Own<EventBundleManager>(*managers, "EventBundleManager")->IsInEvent = true;
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform().localPosition = {0, 0, -10};
    camera->AddComponent<engine::Camera>()->orthographicSize = 5;
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
}
