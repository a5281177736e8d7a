#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/scenes/TutorialBuilder.h"
#include "app/scenes/UiKit.h"
#include "app/scenes/UnlockedPopupBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/UplayerPrefs.h"
#include "services/FirebaseAnalytics.h"
#include "session/ENUM_raceType.h"
#include "session/GameManager.h"
#include "session/LevelManager.h"
#include "support/TestWorld.h"
#include "ui/HudEvenetHandler.h"
#include "ui/TourElementHandler.h"
#include "ui/TutorialElementPosition.h"
#include "ui/TutorialManager.h"
#include "ui/TutorialRepository.h"

namespace test {

inline TutorialStep Step(int id, int guideType, int triggerType, int triggerValue, int charPos = 0) {
    TutorialStep step;
    step.id = id;
    step.nextId = id + 1;
    step.guideType = guideType;
    step.triggerType = triggerType;
    step.triggerValue = triggerValue;
    step.charPos = charPos;
    step.description = "Step " + std::to_string(id);
    return step;
}

// The tutorial as the scene builds it, over a canvas, with the session pieces it reads: the level
// and the window hub. The session controller is left out, as its start runs the tutorial's own
// start-up calls; tests make those calls themselves. Development logging is on so error lines can
// be read. The first frame (every Start) has run.
class TutorialScene {
  public:
    struct Options {
        int level = 1;
        ENUM_raceType race = ENUM_raceType::central;
        // Runs once the preferences are open, before anything else is built.
        std::function<void()> prepare;
    };

    TutorialScene() : TutorialScene(Options{}) {}
    explicit TutorialScene(const Options& options) {
        GameManager::enumRaceType = options.race;
        world.Object("Prefs")->AddComponent<UplayerPrefs>();
        if (options.prepare) options.prepare();
        world.runtime().BeginBuild();
        world.Object("Log")->AddComponent<LogManager>()->IsDevelopmentLoggingEnabled = true;
        level = world.Object("LevelManager")->AddComponent<LevelManager>();
        level->currentLevel.index = options.level;
        hud = world.Object("Hud")->AddComponent<HudEvenetHandler>();
        canvas = &uikit::Canvas("Canvas", 0)->gameObject();
        BuildPopupWindow();
        BuildTutorial(*canvas);
        world.runtime().EndBuild();
        world.Frames(1);
        tutorial = TutorialManager::ins;
        tour = TourElementHandler::ins;
        repository = TutorialRepository::Instance;
        elements = TutorialElementPosition::ins;
        // A HUD with every control, so that no step passes for want of its feature.
        for (size_t element = 0; element < elements->elementPosition.size(); ++element)
            if (!elements->elementPosition[element].pos) Control(static_cast<int>(element), false);
        elements->shellElements.clear();
    }

    // The window hub's unlock window, as the windows build it: a box with a title and an OK.
    void BuildPopupWindow() {
        engine::GameObject* window = world.Object("UnlockTourItemWindow", canvas);
        engine::GameObject* box = world.Object("Box", window);
        uikit::Label(box, "Title", uikit::kTop, {0, 0}, {600, 100}, "New Feature", 40);
        uikit::ButtonBox(box, "OK", uikit::kBottom, {0, 0}, {200, 80}, "OK");
        window->SetActive(false);
        hud->unlockTourItemWindow = window;
        BuildUnlockedPopup();
    }
    bool PopupShows() const { return hud->unlockTourItemWindow->activeSelf(); }
    std::string PopupTitle() const {
        return hud->unlockTourItemWindow->FindChild("Box/Title")->GetComponent<engine::Text>()->text;
    }
    void TapPopupOk() const {
        hud->unlockTourItemWindow->FindChild("Box/OK")->GetComponent<engine::Button>()->onClick.Invoke();
    }

    void UseSteps(const std::vector<TutorialStep>& steps) {
        repository->steps.clear();
        for (const TutorialStep& step : steps) repository->steps[step.id] = step;
    }

    // A HUD control in the element table, counting its own clicks.
    engine::Button* Control(int element, bool counted = true) {
        engine::Button* button = uikit::ButtonBox(canvas, "Control" + std::to_string(element), uikit::kCenter,
                                                  {100, 400}, {160, 120}, "");
        if (counted) button->onClick.AddListener([this] { ++controlClicks; });
        elements->elementPosition[static_cast<size_t>(element)].pos =
            button->gameObject().GetComponent<engine::RectTransform>();
        return button;
    }

    // Makes the step current and runs a check with the number, long enough for its window.
    void Check(int number, double seconds = 0.5) {
        tutorial->ShouldShowTutorial(number);
        world.Advance(seconds);
    }
    void ShowStep(int id) {
        tutorial->SetCurrentTutorial(id);
        Check(repository->GetStep(id)->triggerValue);
    }

    int ToursLogged() const {
        int count = 0;
        for (const auto& event : FirebaseAnalytics::loggedEvents) count += event.name == "Game_tour";
        return count;
    }
    bool PanelShows() const { return tour->driverPack->activeSelf(); }
    bool PointerShows() const { return tour->handObject->gameObject().activeSelf(); }
    bool BlockerShows() const { return tour->blocker->activeSelf(); }
    bool SkipShows() const { return tutorial->skipButton->activeSelf(); }
    bool CatcherShows() const { return tour->buttonHandler->gameObject().activeSelf(); }
    std::string PanelText() const {
        return tour->justinApears ? tour->justinText->text : tour->infoText->text;
    }
    // A tap on the speech panel, and its exit played out.
    void TapPanel() {
        tour->driverPack->GetComponent<engine::Button>()->onClick.Invoke();
        world.Advance(kPanelExitSeconds);
    }
    static constexpr double kPanelExitSeconds = 0.35;
    void TapCatcher() const { tour->buttonHandler->onClick.Invoke(); }
    static int Saved() { return UplayerPrefs::GetInt(RaceKey(ENUM_prefsKeys::CurrentTutorialState), -1); }

    TestWorld world;
    engine::GameObject* canvas = nullptr;
    LevelManager* level = nullptr;
    HudEvenetHandler* hud = nullptr;
    TutorialManager* tutorial = nullptr;
    TourElementHandler* tour = nullptr;
    TutorialRepository* repository = nullptr;
    TutorialElementPosition* elements = nullptr;
    int controlClicks = 0;
};

}  // namespace test
