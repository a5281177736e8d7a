#include "app/scenes/EventBuilder.h"

#include "app/scenes/SceneKit.h"
#include "app/scenes/UiKit.h"
#include "backend/AssetBundleNewLoader.h"
#include "backend/EventBundleManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/EventGameManager.h"

namespace {
constexpr engine::Color kIcon{0.55f, 0.18f, 0.62f, 0.95f};
constexpr uikit::Anchor kRightEdge{{1, 1}, {1, 1}, {0.5f, 0.5f}};
}  // namespace

void BuildEvent(engine::GameObject& canvas, engine::GameObject& managers) {
    // The main scene plays the main race.
    scenekit::Own<EventBundleManager>(managers, "EventBundleManager");
    auto* events = scenekit::Own<EventGameManager>(managers, "EventGameManager");
    auto* loader = scenekit::Own<AssetBundleNewLoader>(managers, "AssetBundleNewLoader");
    // Wide enough for the countdown "01 : 59 : 30" at a readable size.
    engine::Image* icon = uikit::Box(&canvas, "EventIcon", kRightEdge, {-100, -930}, {200, 112}, kIcon);
    events->eventIcon = &icon->gameObject();
    loader->eventIcon = &icon->gameObject();
    auto* button = icon->gameObject().AddComponent<engine::Button>();
    engine::Ref<AssetBundleNewLoader> entry(loader);
    button->onClick.AddListener([entry] {
        if (entry) entry->LoadEventScene();
    });
    events->remainingTimeText =
        uikit::Label(&icon->gameObject(), "RemainingTimeText", uikit::kCenter, {0, 14}, {188, 60}, "", 66);
    events->loadingText =
        uikit::Label(&icon->gameObject(), "LoadingText", uikit::kCenter, {0, -30}, {188, 40}, "", 66);
    // The manager sets the sizes it wants; best fit keeps them inside the icon.
    for (engine::Text* text : {events->remainingTimeText.get(), events->loadingText.get()}) {
        text->resizeTextForBestFit = true;
        text->resizeTextMaxSize = EventGameManager::kLockFontSize;
        text->raycastTarget = false;
    }
    icon->gameObject().SetActive(false);
}
