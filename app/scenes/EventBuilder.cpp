/*
 * Builds the controls and managers of the event race and wires them to the rest of the scene.
 * BuildEvent comes first and creates the managers, with a hidden icon for the central race or an
 * exit button for any other. BuildEventResult follows once the windows exist; it finds those
 * managers again by type, hands them references and gives the buttons their actions. The two
 * functions share nothing but the objects left in the scene. Windows, children and labels that are
 * not found are mostly skipped without a message.
 */
#include "app/scenes/EventBuilder.h"

#include <memory>

#include "app/scenes/SceneCatalog.h"
#include "app/scenes/SceneKit.h"
#include "app/scenes/UiKit.h"
#include "backend/AssetBundleNewLoader.h"
#include "backend/EventBundleManager.h"
#include "backend/NakamaController.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundations/DevelopmentManager.h"
#include "progression/EventGameManager.h"
#include "progression/EventRewardedGuiController.h"
#include "services/BannerManager.h"
#include "session/GameManager.h"
#include "session/LevelManager.h"
#include "ui/EventHandleManager.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"
#include "ui/TutorialManager.h"
#include "ui/UnlockedIemGuiController.h"

namespace {
constexpr engine::Color kIcon{0.55f, 0.18f, 0.62f, 0.95f};
constexpr engine::Color kLeave{0.3f, 0.62f, 0.85f, 1};
// The anchor is the canvas's top right corner but the pivot is the box's middle, so positions name
// the centre. The icon, 120 wide and centred 62 left of the edge, ends 2 units inside it.
constexpr uikit::Anchor kRightEdge{{1, 1}, {1, 1}, {0.5f, 0.5f}};

// Replaces whatever the button did before, so calling it twice leaves one action and not two. A
// null button is ignored, which lets callers pass the result of a lookup directly.
void OnClick(engine::Button* button, std::function<void()> action) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(action));
}

// Does nothing when the object is null or carries no Text, so a path that no longer matches the
// window's hierarchy leaves the old caption in place without an error.
void SetText(engine::GameObject* object, const char* text) {
    if (auto* label = object ? object->GetComponent<engine::Text>() : nullptr) label->text = text;
}

void BuildIcon(engine::GameObject& canvas, EventGameManager& events, AssetBundleNewLoader& loader) {
    // Under the right-hand column of HUD buttons and above the video vehicle's button, on a
    // tablet's shorter canvas too.
    engine::Image* icon = uikit::Box(&canvas, "EventIcon", kRightEdge, {-62, -1014}, {120, 120}, kIcon);
    // Both managers point at the same object, so hiding or showing it through either one changes
    // the single icon.
    events.eventIcon = &icon->gameObject();
    loader.eventIcon = &icon->gameObject();
    uikit::Label(&icon->gameObject(), "Title", uikit::kCenter, {0, 34}, {112, 40}, "EVENT", 30)
        ->raycastTarget = false;
    events.remainingTimeText =
        uikit::Label(&icon->gameObject(), "RemainingTimeText", uikit::kCenter, {0, -6}, {114, 44}, "", 66);
    events.loadingText =
        uikit::Label(&icon->gameObject(), "LoadingText", uikit::kCenter, {0, -40}, {114, 32}, "", 66);
    // The manager sets the sizes it wants; best fit keeps them inside the icon, the countdown's
    // twelve characters included.
    for (engine::Text* text : {events.remainingTimeText.get(), events.loadingText.get()}) {
        text->resizeTextForBestFit = true;
        // The cap is the manager's own constant, so a change there reaches both labels without an
        // edit here.
        text->resizeTextMaxSize = EventGameManager::kLockFontSize;
        text->raycastTarget = false;
    }
    // The button has no action yet. BuildEventResult finds it through events.eventIcon and adds
    // one.
    icon->gameObject().AddComponent<engine::Button>();
    icon->gameObject().SetActive(false);
}

// Turns the plain window into the reward window. Without a Box child it returns before adding the
// controller, so the window stays as it was.
void BuildRewardWindow(engine::GameObject& window) {
    engine::GameObject* box = window.FindChild("Box");
    if (!box) return;
    auto* gui = window.AddComponent<EventRewardedGuiController>();
    if (engine::GameObject* body = box->FindChild("Body")) {
        auto& rect = engine::RectTransform::Require(*body);
        rect.SetAnchoredPosition({0, 260});
        rect.SetSizeDelta({800, 120});
    }
    // Centred at 90 and -40 with a height of 100, the two lines span 40 to 140 and -90 to 10,
    // which leaves 30 units between them.
    gui->rank = uikit::Label(box, "Rank", uikit::kCenter, {0, 90}, {800, 100}, "", 64);
    gui->diamond = uikit::Label(box, "Diamond", uikit::kCenter, {0, -40}, {800, 100}, "", 64);
    engine::GameObject* collect = box->FindChild("Collect");
    // The manager is looked up at the tap and not captured here, so the action never holds a
    // pointer to a manager that has gone.
    OnClick(collect ? collect->GetComponent<engine::Button>() : nullptr, [] {
        if (EventGameManager::ins) EventGameManager::ins->ConfirmButton();
    });
}
}  // namespace

void BuildEvent(engine::GameObject& canvas, engine::GameObject& managers, ENUM_raceType race) {
    // First of the event's managers: in the event scene it makes the race a thunder race.
    scenekit::Own<EventBundleManager>(managers, "EventBundleManager")->IsInEvent =
        race != ENUM_raceType::central;
    auto* events = scenekit::Own<EventGameManager>(managers, "EventGameManager");
    // The icon and its loader exist only for the central race. BuildEventResult looks for the
    // loader in its own central branch, so the two conditions have to stay the same.
    if (race == ENUM_raceType::central) {
        BuildIcon(canvas, *events, *scenekit::Own<AssetBundleNewLoader>(managers, "AssetBundleNewLoader"));
        return;
    }
    // The exit button of the event race: back to the main scene.
    engine::Button* leave = uikit::ButtonBox(&canvas, "EventExit", uikit::kTop, {0, -236}, {420, 80},
                                             "Back to Hangar", kLeave, 40);
    OnClick(leave, [] {
        if (GameManager::ins) GameManager::ins->ManualExitGame();
    });
}

void BuildEventResult(engine::GameObject& canvas, engine::GameObject& managers, ENUM_raceType race) {
    // Without the manager nothing below runs, not even the window captions.
    auto* events = engine::GameObject::FindObjectOfType<EventGameManager>(true);
    if (!events) return;
    // Found by name, so this string must match the name the client's object was created with;
    // otherwise the reference is left untouched.
    if (engine::GameObject* server = managers.FindChild("NakamaController"))
        events->nakamaServer = server->GetComponent<NakamaOnline::NakamaController>();
    HudEvenetHandler* hub = engine::GameObject::FindObjectOfType<HudEvenetHandler>(true);
    if (hub && hub->eventRewardWindow) BuildRewardWindow(*hub->eventRewardWindow);
    if (race == ENUM_raceType::central) {
        // The loader enters the event once its bundles are in, and only once per main scene.
        engine::Ref<AssetBundleNewLoader> loader(
            engine::GameObject::FindObjectOfType<AssetBundleNewLoader>(true));
        // The icon and the popup share this action. It tests the loader on each tap, so it also
        // copes with a search that found none.
        auto enter = [loader] {
            if (loader) loader->LoadEventScene();
        };
        if (events->eventIcon) OnClick(events->eventIcon->GetComponent<engine::Button>(), enter);
        // A missing window or controller skips the popup, and OnClick itself accepts an unset
        // eventButton.
        if (hub && hub->unlockTourItemWindow)
            if (auto* popup = hub->unlockTourItemWindow->GetComponent<UnlockedIemGuiController>())
                OnClick(popup->eventButton.get(), enter);
        return;
    }
    // Leaving the event race saves and returns to the main scene instead of quitting.
    if (engine::GameObject* quit = canvas.FindChild("ExitWindow/Box/Quit")) {
        SetText(quit->FindChild("Text"), "Leave");
        // OnClick clears the button's earlier listeners first. Merely adding this action would
        // leave the window's own quit action running beside it.
        OnClick(quit->GetComponent<engine::Button>(), [] {
            if (GameManager::ins) GameManager::ins->ManualExitGame();
        });
    }
    SetText(canvas.FindChild("ExitWindow/Box/Title"), "Leave the event?");
    SetText(canvas.FindChild("ExitWindow/Box/Body"), "Your event race is saved; the hangar waits for you.");
    // The event races its own vehicles, racers rather than planes.
    SetText(canvas.FindChild("FullPages/UnlockedCarPage/Box/Title"), "New Racer!");
    SetText(canvas.FindChild("FullPages/UnlockedCarPage/Box/NextCarPack/Caption"), "Next racer");
    SetText(canvas.FindChild("FullPages/ShopWindow/Box/Title"), "Racer Shop");
    SetText(canvas.FindChild("FullPages/ShopWindow/Box/Tabs/Planes/Text"), "Racers");
    SetText(canvas.FindChild("HalfPages/SpeedXTwoWindow/Box/Body"), "All racers race twice as fast.");
    // The boosters stay shut in the event: their tab says so.
    auto* bundles = engine::GameObject::FindObjectOfType<EventBundleManager>(true);
    // No text is written here; the label is only handed to the bundle manager, and only when both
    // of them exist.
    if (engine::GameObject* boosters = canvas.FindChild("FullPages/ShopWindow/Box/Tabs/Boosters/Text"))
        if (bundles) bundles->txtBooster = boosters->GetComponent<engine::Text>();
}
