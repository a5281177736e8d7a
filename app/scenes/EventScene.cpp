#include "app/scenes/SceneCatalog.h"
#include "app/scenes/SceneKit.h"
#include "app/scenes/UiKit.h"
#include "backend/EventBundleManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/world/Camera.h"

namespace {
// Until the race itself is in, the scene says so and leads back to the main scene.
void BuildShell() {
    engine::RectTransform* canvas = uikit::Canvas("Canvas", 0);
    engine::Image* panel =
        uikit::Box(&canvas->gameObject(), "EventPanel", uikit::kCenter, {0, 0}, {900, 700}, uikit::kPanel);
    uikit::TitleBar(&panel->gameObject(), 900, "Event race");
    uikit::Label(&panel->gameObject(), "Note", uikit::kCenter, {0, 60}, {800, 240},
                 "The event race is not built yet.", 48);
    engine::Button* back =
        uikit::ButtonBox(&panel->gameObject(), "Back", uikit::kBottom, {0, 60}, {360, 120}, "Back");
    back->onClick.AddListener([] { engine::SceneManager::Get().LoadSceneAsync(SceneCatalog::kMainScene); });
}
}  // namespace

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
    BuildShell();
}
