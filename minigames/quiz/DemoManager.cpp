/*
 * Plays one intro demo as a chain of steps. ShowStory picks the demo and opens the panel, then
 * ShowSlide moves a new picture in, and ShowSlideContent brings on the figures and the caption
 * once the picture rests. Taps and the next button both end in Advance, which either shows the
 * following slide or closes the demo through HideLiveDemo. The shared UIManager::CanTouch flag
 * gates each step: Advance clears it, and this class never sets it back. Once the demo has ended,
 * the closing code does not run again.
 */
#include "minigames/quiz/DemoManager.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "foundations/LogManager.h"
#include "minigames/quiz/AdManager.h"
#include "minigames/quiz/GameEvents.h"
#include "minigames/quiz/LocalizationManager.h"
#include "minigames/quiz/QuestManager.h"
#include "minigames/quiz/QuizContent.h"
#include "minigames/quiz/SaveSystem.h"
#include "minigames/quiz/UIManager.h"
#include "minigames/quiz/VuraDezMiniGameManager.h"
#include "services/FirebaseAnalytics.h"

namespace {

// Falls back to the raw key, so a caption still shows something when no localization manager
// exists.
std::string Localised(const std::string& key) {
    return LocalizationManager::Instance ? LocalizationManager::Instance->GetTheString(key) : key;
}

}  // namespace

void DemoManager::Awake() {
    if (!demoLivePanel) demoLivePanel = gameObject().GetComponent<engine::CanvasGroup>();
    if (demoLivePanel && skipButtonDemoLive) {
        // Clearing first leaves exactly one handler on the button, whatever the scene had attached
        // to it.
        skipButtonDemoLive->onClick.RemoveAllListeners();
        skipButtonDemoLive->onClick.AddListener([this] { HideLiveDemo(); });
    }
    if (nextButtonDemoLive) {
        nextButtonDemoLive->onClick.RemoveAllListeners();
        nextButtonDemoLive->onClick.AddListener([this] { Advance(); });
    }
    // The panel starts invisible and lets touches through to the screens beneath until ShowStory
    // opens it.
    if (demoLivePanel) {
        demoLivePanel->alpha = 0;
        demoLivePanel->interactable = false;
        demoLivePanel->blocksRaycasts = false;
    }
    // Demos that are already filled in are kept. Loading needs the quest manager's cast, so
    // without that manager the list stays empty and ShowStory starts nothing.
    if (demoLiveContent.empty() && QuestManager::Instance)
        for (const std::string& asset : demoAssets) {
            std::string error;
            auto demo = QuizContent::LoadLiveDemo(asset, QuestManager::Instance->cast, error);
            if (!demo) LogManager::Error("Demo refused: " + error);
            // A refused demo still takes its place as an empty entry, because demos are addressed
            // and saved by index. If the first of two assets is refused, the second is still demo
            // 1, and ShowStory turns demo 0 away for having no slides.
            demoLiveContent.push_back(demo ? std::move(*demo) : LiveDemoContentSO{});
        }
}

// Null when the selection is out of range. The pointer leads into demoLiveContent, so it must not
// be kept across a change to that vector.
const LiveDemoContentSO* DemoManager::Demo() const {
    return selectedDemo >= 0 && selectedDemo < static_cast<int>(demoLiveContent.size())
               ? &demoLiveContent[selectedDemo]
               : nullptr;
}

// The three refusals come before any state changes, so a demo that does not start leaves the
// selection, the panel and the banner as they were.
bool DemoManager::ShowStory(int demoId) {
    if (SaveSystem::HasSeenDemo(demoId)) return true;
    if (demoId < 0 || demoId >= static_cast<int>(demoLiveContent.size())) return true;
    if (demoLiveContent[demoId].slides.empty()) {
        LogManager::Warning("DemoContent is missing or contains no slides.");
        return true;
    }
    UIManager* ui = UIManager::Instance;
    if (ui) ui->InstanciatedDemoCharacters(gameObject());
    if (AdManager::instance) AdManager::instance->HideBanner();
    // ShowSlide reads both the index and the selection, and the end of the picture's slide checks
    // running_, so all three are set before the first slide is shown.
    currentIndex = 0;
    selectedDemo = demoId;
    running_ = true;
    ShowSlide();
    if (demoLivePanel) {
        demoLivePanel->interactable = true;
        demoLivePanel->blocksRaycasts = true;
        // The tween is tied to the panel's object, which is how HideLiveDemo can find and stop it.
        engine::CanvasGroup* panel = demoLivePanel.get();
        // Towards 7, capped at 1: fully shown after about a twentieth of the fade.
        engine::Tweens::To<float>([panel] { return panel->alpha; },
                                  [panel](float a) { panel->alpha = std::min(a, 1.f); }, 7.f, fadeDuration)
            ->SetEase(engine::Ease::OutCubic)
            .SetTarget(&panel->gameObject());
    }
    return false;
}

void DemoManager::ShowSlide() {
    const LiveDemoContentSO* demo = Demo();
    if (!demo || currentIndex >= static_cast<int>(demo->slides.size())) return;
    const LiveDemoContentSO::DemoSlide& slide = demo->slides[currentIndex];
    // The button stays locked until ShowSlideContent runs, so it cannot be used while the picture
    // is moving. With three slides, indices 0 and 1 read "Next" and index 2 reads "Finish".
    if (nextButtonDemoLive) {
        nextButtonDemoLive->SetInteractable(false);
        if (auto* label = nextButtonDemoLive->gameObject().GetComponentInChildren<engine::Text>(true))
            label->text = currentIndex < static_cast<int>(demo->slides.size()) - 1 ? "Next" : "Finish";
    }
    // The ratio is width over height, so a picture of 1600 by 900 gives about 1.78. The height
    // check prevents a division by zero for a sprite without a size.
    if (slideImage && !slide.image.empty())
        if (auto* fitter = slideImage->gameObject().GetComponent<engine::AspectRatioFitter>())
            if (const engine::Sprite& picture = engine::SpriteAtlas::Find(slide.image); picture.size.y > 0)
                fitter->SetAspectRatio(picture.size.x / picture.size.y);
    // Consecutive slides may share a picture. It then stays in place and only the figures and the
    // caption change.
    if (slide.image == currentImageName) {
        ShowSlideContent();
        return;
    }
    // Stays true while the picture moves. The completion callback clears it before
    // ShowSlideContent hands it to ShowCharacters.
    FromShowAnimateDemo = true;
    if (scenarioArea) scenarioArea->SetActive(false);
    if (!slideImage) {
        LogManager::Log("SlideChangeBackground: current Image is NULL");
        return;
    }
    if (!slideImage2) {
        LogManager::Log("SlideChangeBackground: next Image is NULL");
        return;
    }
    auto* current = &engine::RectTransform::Require(slideImage->gameObject());
    const engine::RectTransform* parent = current->parentRectTransform();
    if (!parent) {
        LogManager::Log("SlideChangeBackground: current has NO parent");
        return;
    }
    currentImageName = slide.image;
    if (UIManager::Instance) UIManager::Instance->ResetAllCharactersOnLiveDemo(gameObject(), "BoyCharacter");
    auto* next = &engine::RectTransform::Require(slideImage2->gameObject());
    // Both pictures travel one parent width to the left. With a width of 1080, the old one goes
    // from 0 to -1080 and the new one from 1080 to 0, so they move edge to edge.
    const float w = parent->size().x;
    // A slide still under way would keep writing the same positions, so it is stopped before the
    // start positions are set.
    engine::Tweens::Kill(&slideImage->gameObject());
    engine::Tweens::Kill(&slideImage2->gameObject());
    slideImage2->SetSprite(slide.image);
    slideImage2->gameObject().SetActive(true);
    slideImage2->gameObject().SetAsLastSibling();
    current->SetAnchoredPosition({0, 0});
    next->SetAnchoredPosition({w, 0});
    auto slideTo = [this](engine::RectTransform* rect, float x) {
        auto tween = engine::Tweens::To<engine::Vector2>(
            [rect] { return rect->anchoredPosition(); },
            [rect](engine::Vector2 v) { rect->SetAnchoredPosition(v); }, {x, 0}, fadeDuration);
        tween->SetEase(engine::Ease::OutCubic).SetTarget(&rect->gameObject());
        return tween;
    };
    slideTo(current, -w);
    // The callback runs later, when the manager or its images may be gone. The reference lets it
    // notice that, which a plain captured this could not.
    engine::Ref<DemoManager> self(this);
    slideTo(next, 0)->OnComplete([self, current] {
        if (!self || !self->slideImage || !self->slideImage2) return;
        self->FromShowAnimateDemo = false;
        // The first image takes over the new sprite and returns to the centre while the second is
        // hidden. Each slide change can therefore start from the same arrangement, with slideImage
        // as the visible picture.
        self->slideImage->sprite = self->slideImage2->sprite;
        self->slideImage2->gameObject().SetActive(false);
        current->SetAnchoredPosition({0, 0});
        // The demo may have been skipped while the picture was moving, in which case no figures
        // may be brought on.
        if (self->running_) self->ShowSlideContent();
    });
}

void DemoManager::ShowSlideContent() {
    const LiveDemoContentSO* demo = Demo();
    UIManager* ui = UIManager::Instance;
    if (!demo || !ui) return;
    // The index needs no check here, because ShowSlide has already tested it against the slide
    // count on each path that leads here.
    const LiveDemoContentSO::DemoSlide& slide = demo->slides[currentIndex];
    // The coroutine is started on the UIManager rather than on this component, whose own object is
    // deactivated by HideLiveDemo.
    ui->StartCoroutine(ui->ShowCharacters(slide.Characters, ui->demoCharacterPlaceHolder, "Question",
                                          FromShowAnimateDemo, scenarioArea));
    if (scenarioArea) {
        scenarioArea->transform().SetLocalPosition({slide.ScenarioTextPos.x, slide.ScenarioTextPos.y, 0});
        FlipHierarchy(*scenarioArea, slide.Flip);
        if (slideText) slideText->text = Localised(slide.text);
    }
    if (nextButtonDemoLive) nextButtonDemoLive->SetInteractable(true);
}

void DemoManager::Update() {
    if (!running_) return;
    bool ended = false;
    // Lifting the first pointer counts as a tap anywhere on the screen. Several lifts within one
    // frame still advance only once.
    for (const engine::PointerEvent& event : engine::Input::frameEvents())
        if (event.pointerId == 0 && event.phase == engine::PointerPhase::Up) ended = true;
    if (ended) Advance();
}

// One tap on the next button can arrive both through Update and through the button's click. The
// first call clears CanTouch, so the second returns here and no slide is skipped.
void DemoManager::Advance() {
    UIManager* ui = UIManager::Instance;
    const VuraDezMiniGameManager* entry = VuraDezMiniGameManager::Instance;
    if (!running_ || !ui || !ui->CanTouch) return;
    // While the splash is showing, taps are ignored and CanTouch is left as it is.
    if (entry && entry->SplashIdleGame && entry->SplashIdleGame->activeInHierarchy()) return;
    ui->CanTouch = false;
    const LiveDemoContentSO* demo = Demo();
    // With three slides, index 0 goes to 1 and 1 to 2; a tap at index 2 falls through and ends the
    // demo.
    if (demo && currentIndex < static_cast<int>(demo->slides.size()) - 1) {
        ++currentIndex;
        ShowSlide();
        return;
    }
    HideLiveDemo();
}

void DemoManager::HideLiveDemo() {
    // The last tap and the skip button can both ask for the end. The latch makes sure that it is
    // logged, saved and announced once.
    if (ended_) return;
    ended_ = true;
    running_ = false;
    GameEvents::OnButtonClick.Raise();
    if (scenarioArea) scenarioArea->SetActive(false);
    FirebaseAnalytics::LogEvent("durirar_demo_done");
    // Saved before the listeners are told, so a listener that calls ShowStory for this demo
    // already finds it seen.
    SaveSystem::SetDemoSeen(selectedDemo, true);
    OnDemoDeactivated.Invoke(selectedDemo);
    UIManager* ui = UIManager::Instance;
    if (ui && ui->HandObject) {
        ui->HandObject->SetActive(true);
        // The hand pulses without end, so an earlier pulse is stopped before a new one starts.
        engine::Tweens::Kill(ui->HandObject->transform());
        engine::Tweens::Scale(ui->HandObject->transform(), 0.9f, 0.6)
            ->SetEase(engine::Ease::InOutQuad)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    if (demoLivePanel) {
        // An opening fade that is still running would raise the alpha again after it is set to 0.
        engine::Tweens::Kill(&demoLivePanel->gameObject());
        demoLivePanel->blocksRaycasts = false;
        demoLivePanel->interactable = false;
        demoLivePanel->alpha = 0;
    }
    if (ui) ui->ResetAllCharactersOnLiveDemo(gameObject(), "");
    gameObject().SetActive(false);
}

nlohmann::json DemoManager::DumpState() const {
    const auto* label = nextButtonDemoLive
                            ? nextButtonDemoLive->gameObject().GetComponentInChildren<engine::Text>(true)
                            : nullptr;
    return {{"running", running_},
            {"selectedDemo", selectedDemo},
            {"slide", currentIndex},
            {"picture", currentImageName},
            {"sliding", FromShowAnimateDemo},
            {"text", slideText ? slideText->text : ""},
            {"next", label ? label->text : ""},
            {"nextInteractable", nextButtonDemoLive && nextButtonDemoLive->interactable()},
            {"canTouch", UIManager::Instance && UIManager::Instance->CanTouch},
            {"seen", SaveSystem::HasSeenDemo(selectedDemo)}};
}
