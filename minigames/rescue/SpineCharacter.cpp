/*
 * Turns a story and a state into skeleton animations, animator changes and the fix effect.
 * SetAnimation finds the components it needs, records the state and then picks among the idle, win
 * and crash names, whose roles depend on the story: Parachute and Rescue use crash as the loop
 * that follows another animation. Drawing order and masking are set independently of the
 * animation. The dump reads all of these back from the components.
 */
#include "minigames/rescue/SpineCharacter.h"

#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "minigames/rescue/UiPoint.h"

void SpineCharacter::Awake() {
    // The original mask setting is saved here so that UseMaskMaterial(false) can restore it.
    _graphic = gameObject().GetComponent<engine::Graphic>();
    if (_graphic) _defaultMaskable = _graphic->maskable;
}

// Looks up only what is still missing, so a component added later is found at the next
// SetAnimation.
void SpineCharacter::FindParts() {
    if (!_skeleton) _skeleton = gameObject().GetComponent<engine::SkeletonAnimation>();
    if (!_animator) _animator = gameObject().GetComponent<engine::Animator>();
}

void SpineCharacter::Loop(const std::string& animation) {
    // An empty name leaves whatever track 0 is playing untouched.
    if (_skeleton && !animation.empty()) _skeleton->state().SetAnimation(0, animation, true);
}

void SpineCharacter::SetAnimation(SpineCharacterState characterState, MiniGameType gameType) {
    FindParts();
    const int type = static_cast<int>(gameType);
    // Thrown before the state is stored, so a refused call leaves the figure as it was.
    if (type < 0 || type > 3) throw std::out_of_range("gameType");
    state = characterState;
    auto showFix = [this] {
        if (fixFx) fixFx->SetActive(true);
    };
    switch (gameType) {
        case MiniGameType::PlaneEmergency:
            if (characterState == SpineCharacterState::Idle) {
                if (_animator) _animator->CrossFade("Idle", 0.25f);
                Loop(idle);
            } else if (characterState == SpineCharacterState::Win) {
                // Win slows the animator's current state instead of fading to another one; the
                // skeleton changes separately below.
                if (_animator) _animator->speed = 0.4f;
                showFix();
                Loop(win);
            } else {
                if (_animator) _animator->CrossFade("Crash", 0.1f);
                Loop(crash);
            }
            break;
        case MiniGameType::Parachute:
            if (characterState == SpineCharacterState::Idle) {
                Loop(idle);
            } else if (characterState == SpineCharacterState::Win) {
                // Win plays once and crash is queued behind it as a loop. AddAnimation appends to
                // the track, where a second SetAnimation would replace win at once.
                if (_skeleton && !win.empty()) _skeleton->state().SetAnimation(0, win, false);
                if (_skeleton && !crash.empty()) _skeleton->state().AddAnimation(0, crash, true, 0);
                showFix();
            }
            break;
        case MiniGameType::Drowning:
            // Crash has no branch here, nor in Parachute and Rescue: only the recorded state
            // changes and the current animation goes on.
            if (characterState == SpineCharacterState::Idle) Loop(idle);
            if (characterState == SpineCharacterState::Win) Loop(win);
            break;
        case MiniGameType::Rescue:
            if (characterState == SpineCharacterState::Idle) {
                if (_skeleton && !idle.empty()) {
                    // Emptying the track first leaves no earlier animation for idle to blend from.
                    // Idle then plays once and crash loops after it.
                    _skeleton->state().ClearTrack(0);
                    _skeleton->state().SetAnimation(0, idle, false);
                }
                if (_skeleton && !crash.empty()) _skeleton->state().AddAnimation(0, crash, true, 0);
            } else if (characterState == SpineCharacterState::Win) {
                Loop(win);
            }
            break;
    }
}

void SpineCharacter::SetSortOrder(int num) {
    if (!_canvas) _canvas = gameObject().GetComponent<engine::Canvas>();
    // Without a canvas the order is dropped, and SortOrder reports 0.
    if (!_canvas) return;
    _canvas->overrideSorting = true;
    // The number is relative to the root canvas; SortOrder subtracts the root's base to get it
    // back.
    _canvas->sortingOrder = OrderFromRootCanvas(gameObject(), num);
}

void SpineCharacter::UseMaskMaterial(bool active) {
    // If the graphic is first found here and not in Awake, the default to restore is the field's
    // initial true.
    if (!_graphic) _graphic = gameObject().GetComponent<engine::Graphic>();
    if (_graphic) _graphic->maskable = active ? maskableMaterial : _defaultMaskable;
}

int SpineCharacter::SortOrder() const {
    return _canvas ? _canvas->sortingOrder - OrderFromRootCanvas(gameObject(), 0) : 0;
}

bool SpineCharacter::Masked() const {
    return _graphic && _graphic->maskable;
}

std::string SpineCharacter::Animation() const {
    // The skeleton is looked up only by SetAnimation, so this stays empty until the first such
    // call.
    if (!_skeleton) return "";
    auto track = _skeleton->state().GetCurrent(0);
    return track ? track->animation : "";
}

nlohmann::json SpineCharacter::DumpState() const {
    // Indexed by the enum's value, so the names must stay in the order of SpineCharacterState.
    static const char* kStates[] = {"Idle", "Win", "Crash"};
    return {{"state", kStates[static_cast<int>(state)]},
            {"animation", Animation()},
            {"animatorState", _animator ? nlohmann::json(_animator->GetCurrentAnimatorStateInfo(0).name)
                                        : nlohmann::json(nullptr)},
            {"sortOrder", SortOrder()},
            {"masked", Masked()}};
}
