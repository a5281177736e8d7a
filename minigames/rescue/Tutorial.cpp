/*
 * Runs the rescue level's guides. A request enters through TutorialConditions, which pauses the
 * level through Parking and opens the start tip or a box or trap highlight. The start tip leads
 * into StepA to StepD until their finished flag is saved; A and D move on by a tap, B and C by
 * added experience, which arrives through XpAdded and _onXp. ShowTutorial draws the highlights,
 * ClickListener holds the one action for the next tap, and HideTutorial closes the guide and
 * resumes the level. isInTutorial stays true through the whole walk-through, which keeps other
 * requests out.
 */
#include "minigames/rescue/Tutorial.h"

#include <algorithm>

#include "engine/anim/Tweens.h"
#include "engine/core/GameObjectShown.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/world/Camera.h"
#include "minigames/rescue/Box.h"
#include "minigames/rescue/Exp.h"
#include "minigames/rescue/MiniSave.h"
#include "minigames/rescue/Parking.h"
#include "minigames/rescue/PopUps.h"
#include "minigames/rescue/Timer.h"

using MiniMergeGame::Scripts::MiniSave;

namespace {

// isInTutorial is static and outlives the component; left true, it would make TutorialConditions
// drop every later request.
engine::StaticReset reset([] {
    Tutorial::instance = nullptr;
    Tutorial::isInTutorial = false;
});

// TrapGuide schedules and cancels its timed hide by this key; the two must match, or a tap would
// leave the hide pending.
constexpr const char* kTrapHide = "TrapHide";
constexpr const char* kStepD = "StepD";
// Both offsets are in world units; ScreenOf turns them into pixels.
constexpr engine::Vector3 kClockOffset{-1.1f, 0.6f, 0};
constexpr engine::Vector3 kBarOffset{0.1f, 0, 0};

void Scale(engine::Component* part, engine::Vector2 scale) {
    if (part) part->gameObject().transform().SetLocalScale({scale.x, scale.y, 1});
}

// No Parking instance counts as not running, so requests are dropped until there is one.
bool Running() {
    return Parking::Instance && Parking::Instance->GetGameState() == GameState::Running;
}

}  // namespace

void Tutorial::Awake() {
    // A component that fails the claim stops here, before it subscribes to the experience event.
    if (!engine::ClaimFirstInstance(instance, this)) return;
    FindParts();
}

void Tutorial::OnDestroy() {
    engine::ReleaseInstance(instance, this);
}

// The steps call this again, since the clock or the bar may not have been found at Awake. The
// early return on _exp keeps repeated calls from adding a second listener to the same bar.
void Tutorial::FindParts() {
    if (!_timer) _timer = engine::GameObject::FindObjectOfType<Timer>(true);
    if (_exp) return;
    _exp = engine::GameObject::FindObjectOfType<Exp>(true);
    // Heard for good; only the walk-through's merge steps act on it.
    engine::Ref<Tutorial> self(this);
    if (_exp)
        _exp->xpAddEvent.AddListener([self] {
            if (self) self->XpAdded();
        });
}

engine::Vector3 Tutorial::ScreenOf(engine::Vector3 world) const {
    const engine::Camera* camera = engine::Camera::main();
    return camera ? camera->WorldToScreenPoint(world) : world;
}

// A canvas object stands at screen pixels already: the offset is in world units
// of the board.
engine::Vector3 Tutorial::ScreenOf(const engine::GameObject& object, engine::Vector3 worldOffset) const {
    const engine::Vector3 at = object.transform().position();
    const engine::Camera* camera = engine::Camera::main();
    // Without a usable camera the offset is dropped; the size check also keeps the division below
    // from dividing by zero.
    if (!camera || camera->orthographicSize <= 0) return at;
    // The camera sees twice its orthographicSize in height: 1920 pixels at size 5 give 192 pixels
    // per unit, so kClockOffset moves the point 211.2 pixels left and 115.2 up.
    const float pixelsPerUnit = static_cast<float>(camera->pixelHeight()) / (2 * camera->orthographicSize);
    return at + worldOffset * pixelsPerUnit;
}

bool Tutorial::TutorialConditions(const std::vector<int>& ids,
                                  const std::vector<engine::GameObject*>& objects) {
    // A guide never opens over an extra-time popup: the board waits for the popup's answer.
    if (isInTutorial || !Running() || (Parking::Instance && Parking::Instance->BoardHeld())) return true;
    auto has = [&ids](int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    // The first object is the one highlighted, whichever id matches. With an empty list a guide
    // still opens, at the zero position, and its tap has no box to open.
    engine::GameObject* box = objects.empty() ? nullptr : objects.front();
    // Only a guide that shows pauses the level: a kind already taught leaves it
    // running.
    if (has(kStartTip)) {
        if (Parking::Instance) Parking::Instance->PauseGameOnTutorial();
        ShowStartTip();
    }
    if (has(kTimerBox) && MiniSave::TutorialFirstTimer() != 1)
        BoxGuide(kTimerBox, box, "<color=green>Click</color> on green box to get extra time!");
    if (has(kXpBox) && MiniSave::TutorialFirstXp() != 1)
        BoxGuide(kXpBox, box, "<color=green>Click</color> on blue box to get extra score!");
    if (has(kTrapBox) && MiniSave::TutorialFirstTrap() != 1)
        TrapGuide(kTrapBox, box, "<color=red>Don't Click</color> on red box they reduce your time");
    if (has(kBombBox) && MiniSave::TutorialFirstBomb() != 1) BoxGuide(kBombBox, box, "Defuse the bomb fast");
    if (has(kXpTrapBox) && MiniSave::TutorialFirstXpTrap() != 1)
        TrapGuide(kXpTrapBox, box,
                  "<color=red>Don't Click</color> on dynamite box they reduce your "
                  "score");
    // Also reached when nothing was shown because the kind was already taught: false means only
    // that the request was not dropped.
    return false;
}

// The guide's own tap sets the flag and opens the box, so the player gets its
// effect.
void Tutorial::BoxGuide(int id, engine::GameObject* box, const std::string& text) {
    if (Parking::Instance) Parking::Instance->PauseGameOnTutorial();
    _shown.push_back(std::to_string(id));
    ShowTutorial(box ? ScreenOf(box->transform().position()) : engine::Vector3{}, {1.5f, 1.5f}, text, false);
    engine::Ref<engine::GameObject> target(box);
    ClickListener([this, id, target] {
        if (id == kTimerBox) MiniSave::TutorialFirstTimer(1);
        if (id == kXpBox) MiniSave::TutorialFirstXp(1);
        if (id == kBombBox) MiniSave::TutorialFirstBomb(1);
        // Hiding comes first, so the level is told to resume before the box opens. The box is
        // checked again because it may be gone by the time of the tap.
        HideTutorial();
        if (target)
            if (Box* opened = target->GetComponent<Box>()) opened->ForceOpenBox();
    });
}

// A trap is taught by sight alone: the flag is set at once, and the guide goes
// on a tap or by itself.
void Tutorial::TrapGuide(int id, engine::GameObject* box, const std::string& text) {
    if (Parking::Instance) Parking::Instance->PauseGameOnTutorial();
    _shown.push_back(std::to_string(id));
    ShowTutorial(box ? ScreenOf(box->transform().position()) : engine::Vector3{}, {1.5f, 1.5f}, text, true);
    if (id == kTrapBox) MiniSave::TutorialFirstTrap(1);
    if (id == kXpTrapBox) MiniSave::TutorialFirstXpTrap(1);
    ClickListener([this] {
        // Without this the timed hide would still fire after the tap and could close a later
        // guide.
        CancelInvoke(kTrapHide);
        HideTutorial();
    });
    Invoke(kTrapHide, kTrapHideSeconds, [this] { HideTutorial(); });
}

void Tutorial::ShowStartTip() {
    isInTutorial = true;
    _shown.push_back("start");
    _text.clear();
    engine::SetShown(parent, true);
    engine::SetShown(talkBox, true);
    engine::SetShown(showTop, true);
    if (showCircle) showCircle->gameObject().SetActive(false);
    if (showCircle2) showCircle2->gameObject().SetActive(false);
    if (talkCloud) talkCloud->gameObject().SetActive(false);
    // The button gets its full-screen scale at once, as there is no shrinking circle to wait for
    // here.
    if (clickButton) {
        clickButton->gameObject().SetActive(true);
        Scale(clickButton.get(), {kFullScreenScale, kFullScreenScale});
    }
    ClickListener([this] {
        engine::SetShown(showTop, false);
        engine::SetShown(talkBox, false);
        // Once the walk-through has been finished, the tip is the whole guide. Otherwise StepA
        // takes over with no HideTutorial in between, so the level is not resumed.
        if (MiniSave::TutorialGameEnter() == 1) {
            HideTutorial();
            return;
        }
        StepA();
    });
}

void Tutorial::StepA() {
    _shown.push_back("A");
    FindParts();
    ShowTutorial(_timer ? ScreenOf(_timer->gameObject(), kClockOffset) : engine::Vector3{}, {2, 1.5f},
                 "We don't have much time!", true);
    ClickListener([this] { StepB(); });
}

// The lesson's board: two planes of one level with another between them, which
// stays put.
void Tutorial::StepB() {
    _shown.push_back("B");
    engine::Vector3 middle{};
    if (Parking::Instance) middle = Parking::Instance->MatchParkingItems(0, 0, 1, 2);
    ShowTutorial(ScreenOf(middle), {4, 2}, "We can merge same planes to rescue the captain!", false);
    // The planes under the circle are dragged, not tapped.
    if (clickButton) clickButton->gameObject().SetActive(false);
    // Heard in the middle of the merge that refills these slots: the next frame's step replaces
    // them once the merge is over.
    _onXp = [this] {
        // Cleared first, so that more experience arriving before the next frame cannot schedule
        // StepC twice.
        _onXp = nullptr;
        Invoke("StepC", 0, [this] { StepC(); });
    };
}

void Tutorial::StepC() {
    _shown.push_back("C");
    FindParts();
    engine::Vector3 middle{};
    if (Parking::Instance) {
        Parking::Instance->DisableHandOnMergeTutorial();
        middle = Parking::Instance->MatchParkingItems(1, 0, 1, 2);
    }
    ShowTutorial(ScreenOf(middle), {4, 2}, "Merge higher level planes, save the captain faster!", false, true,
                 _exp ? ScreenOf(_exp->gameObject(), {}) : engine::Vector3{}, {2, 1});
    // Has to follow ShowTutorial, which switches the button on. With it off, this step moves on
    // through _onXp and not by a tap.
    if (clickButton) clickButton->gameObject().SetActive(false);
    _onXp = [this] {
        _onXp = nullptr;
        Invoke(kStepD, 0.2, [this] { StepD(); });
    };
}

void Tutorial::StepD() {
    _shown.push_back("D");
    FindParts();
    if (Parking::Instance) Parking::Instance->DisableHandOnMergeTutorial();
    ShowTutorial(_exp ? ScreenOf(_exp->gameObject(), kBarOffset) : engine::Vector3{}, {2, 1.5f},
                 "We should get required score to fix the plane!", true);
    if (Parking::Instance) Parking::Instance->EnableTouchItems(false, false);
    ClickListener([this] {
        // Saved only on this last tap: a walk-through left earlier begins again at StepA after the
        // next start tip.
        MiniSave::TutorialGameEnter(1);
        HideTutorial();
    });
}

void Tutorial::XpAdded() {
    if (!_onXp) return;
    // The callback sets _onXp to null while it runs; calling a copy keeps the running function and
    // its captures alive.
    auto next = _onXp;
    next();
}

// Positions are screen pixels: callers convert with ScreenOf first, and the circles and the button
// are placed at them directly.
void Tutorial::ShowTutorial(engine::Vector3 position, engine::Vector2 tScale, const std::string& tText,
                            bool fullScreenButton, bool hasSecondMask, engine::Vector3 secMaskPos,
                            engine::Vector2 tScale2) {
    isInTutorial = true;
    _text = tText;
    if (!_popUps) _popUps = engine::GameObject::FindObjectOfType<PopUps>(true);
    if (_popUps) _popUps->ToggleLeave(false);
    engine::SetShown(parent, true);
    engine::SetShown(showTop, false);
    if (clickButton) {
        clickButton->gameObject().SetActive(true);
        engine::RectTransform::Require(clickButton->gameObject()).SetPosition(position);
    }
    if (showCircle) {
        showCircle->SetPosition(position);
        showCircle->gameObject().SetActive(true);
    }
    if (showCircle2) {
        showCircle2->gameObject().SetActive(hasSecondMask);
        if (hasSecondMask) {
            showCircle2->SetPosition(secMaskPos);
            Scale(showCircle2.get(), tScale2);
        }
    }
    // Uses the circle's final scale, since it is about to be blown up: a circle at y 100 with
    // height 200 and tScale.y 1.5 puts the cloud at 100 + 300 = 400.
    if (talkCloud && showCircle)
        talkCloud->SetAnchoredPosition(
            {0, showCircle->anchoredPosition().y + showCircle->sizeDelta().y * tScale.y});
    if (talkImage && showCircle) {
        engine::Transform& face = talkImage->gameObject().transform();
        const engine::Vector3 scale = face.localScale();
        const bool right = showCircle->position().x > talkImage->rectTransform().position().x;
        // Taking the absolute value before choosing the sign makes the mirroring depend on the
        // side alone; negating the current scale would flip the picture back on a second step on
        // the same side.
        face.SetLocalScale({right ? -std::abs(scale.x) : std::abs(scale.x), scale.y, scale.z});
    }
    if (talkImage) {
        engine::Image* picture = talkImage.get();
        picture->color = picture->color.WithAlpha(0);
        engine::Tweens::Fade([picture] { return picture->color; },
                             [picture](engine::Color c) { picture->color = c; }, 1, kFadeSeconds)
            ->SetTarget(picture);
    }
    if (talkText) {
        engine::Text* text = talkText.get();
        // The text fades back to the alpha it had. An alpha of 0 would leave it invisible for
        // good, so 1 is used then.
        const float alpha = text->color.a > 0 ? text->color.a : 1;
        text->color = text->color.WithAlpha(0);
        engine::Tweens::Fade([text] { return text->color; }, [text](engine::Color c) { text->color = c; },
                             alpha, kFadeSeconds)
            ->SetTarget(text);
    }
    if (showCircle) {
        Scale(showCircle.get(), {kCircleStartScale, kCircleStartScale});
        // At zero scale the button cannot be tapped while the circle shrinks; OnComplete then
        // gives it the step's own size or the full-screen one. For a box the circle goes from 20
        // to 1.5 in half a second.
        Scale(clickButton.get(), {0, 0});
        engine::Tweens::Kill(&showCircle->gameObject());
        engine::Ref<engine::Button> button = clickButton;
        const engine::Vector2 buttonScale =
            fullScreenButton ? engine::Vector2{kFullScreenScale, kFullScreenScale} : tScale;
        engine::Tweens::Scale(showCircle->gameObject().transform(), {tScale.x, tScale.y, 1}, kShrinkSeconds)
            ->OnComplete([button, buttonScale] { Scale(button.get(), buttonScale); });
    }
    if (talkCloud) talkCloud->gameObject().SetActive(!tText.empty());
    if (talkText) talkText->text = tText;
}

void Tutorial::ClickListener(std::function<void()> action) {
    if (!clickButton) return;
    // Drops the previous step's action, so that one tap cannot run two.
    clickButton->onClick.RemoveAllListeners();
    engine::Ref<engine::Button> button = clickButton;
    clickButton->onClick.AddListener([button, action] {
        // Removed before the action runs, since the action may register the next listener, as
        // StepA does; clearing afterwards would wipe that one out.
        if (button) button->onClick.RemoveAllListeners();
        action();
    });
}

void Tutorial::HideTutorial() {
    // Cleared before Parking resumes the level, so whatever the resume sets off no longer sees a
    // guide on screen.
    isInTutorial = false;
    _text.clear();
    engine::SetShown(parent, false);
    if (Parking::Instance) Parking::Instance->ResumeGameOnHideTutorial();
}

nlohmann::json Tutorial::DumpState() const {
    return {{"isInTutorial", isInTutorial},
            {"text", _text},
            {"shown", _shown},
            {"flags",
             {{"gameEnter", MiniSave::TutorialGameEnter()},
              {"firstTimer", MiniSave::TutorialFirstTimer()},
              {"firstXp", MiniSave::TutorialFirstXp()},
              {"firstTrap", MiniSave::TutorialFirstTrap()},
              {"firstBomb", MiniSave::TutorialFirstBomb()},
              {"firstXpTrap", MiniSave::TutorialFirstXpTrap()}}}};
}
