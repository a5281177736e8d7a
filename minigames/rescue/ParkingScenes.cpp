/*
 * Plays the captain's and the tool's animations for each kind of mini game, with tweens and one
 * shared sequence, _sceneSequence. EntryScene brings the captain in, LossScene ends in the
 * game-over window, WinThrow sends the tool to the pop-ups and schedules ToolRescueAction, and
 * RescueScene ends in the win window. LossScene and RescueScene first stop whatever still moves,
 * while the endless hover tween is kept apart so that it can go on during the throw. Where the
 * captain or the tool is missing, a wait or a direct call takes the place of the movement, so the
 * closing window still comes.
 */
#include <stdexcept>

#include "engine/anim/Sequence.h"
#include "engine/anim/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "minigames/rescue/Parking.h"
#include "minigames/rescue/PopUps.h"
#include "minigames/rescue/SoundPlayer.h"
#include "minigames/rescue/SpineCharacter.h"
#include "minigames/rescue/UiPoint.h"

// The captain's scenes: its arrival when a level runs, its loss, the tool's throw on a win and
// the rescue that ends in the win window. They move and sound; the rules stay with the states.

namespace {

using engine::Ease;
using engine::Tweens;
using engine::Vector2;

constexpr int kCharacterOrder = 700;
constexpr int kToolOrder = 950;
constexpr int kWinCharacterOrder = 960;
constexpr Vector2 kPlaneEntryFrom{-1200, 490};
constexpr Vector2 kParachuteEntryFrom{0, 1300};
constexpr float kParachuteHoverDrop = 40;
constexpr double kEntrySeconds = 1.5;
constexpr Vector2 kPlaneDive{800, -400};
constexpr Vector2 kParachuteFall{0, -400};
constexpr Vector2 kPlaneFlyOut{1200, 490};
constexpr Vector2 kParachuteDriftTo{0, -490};
// Added to the place where the captain hangs, unlike the entry, fall and exit points, which are
// anchored positions in themselves.
constexpr Vector2 kHoverOffset{30, -20};
constexpr double kHoverSeconds = 1;

SoundPlayer* Sound() {
    return SoundPlayer::instance;
}

void BadType() {
    throw std::out_of_range("miniGameType");
}

std::shared_ptr<engine::Tweener<Vector2>> Anchor(engine::RectTransform& rect, Vector2 to, double seconds,
                                                 Ease ease) {
    engine::RectTransform* r = &rect;
    auto tween = Tweens::To<Vector2>([r] { return r->anchoredPosition(); },
                                     [r](Vector2 v) { r->SetAnchoredPosition(v); }, to, seconds);
    // The game object is the key by which KillScenes finds and stops this tween, the hover
    // included.
    tween->SetTarget(&rect.gameObject());
    tween->SetEase(ease);
    return tween;
}

}  // namespace

void Parking::KillScenes() {
    if (_sceneSequence) _sceneSequence->Kill();
    _sceneSequence.reset();
    // Ends the hover too, because its tween has the same target. _hover itself stays set, which is
    // why Hovering also asks IsActive.
    if (_rectParentCharacter) Tweens::Kill(&_rectParentCharacter->gameObject());
    if (_tool) Tweens::Kill(_tool.get());
}

void Parking::ResetTool() {
    KillScenes();
    if (!_tool) return;
    // Undoes the threefold size of WinThrow and the shrinking to 0 in RescueScene. The tweens are
    // killed first so that none writes over the reset.
    _tool->transform().SetLocalScale({1, 1, 1});
    if (auto* rect = _tool->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({0, 0});
}

void Parking::PlaceCaptain(Vector2 at) {
    if (_rectParentCharacter) _rectParentCharacter->SetAnchoredPosition(at);
}

void Parking::EntryScene() {
    const MiniGameType type = config.miniGameType;
    // Checked before anything changes: a type outside 0 to 3 throws and leaves the scene as it
    // was.
    if (static_cast<int>(type) < 0 || static_cast<int>(type) > 3) BadType();
    SetHover(false);
    if (_spineCharacter) {
        _spineCharacter->SetAnimation(SpineCharacterState::Idle, type);
        _spineCharacter->SetSortOrder(kCharacterOrder);
    }
    // Takes back the tilt that a lost plane level leaves behind.
    if (_rectParentCharacter) _rectParentCharacter->gameObject().transform().SetLocalEulerZ(0);
    switch (type) {
        case MiniGameType::PlaneEmergency:
            if (Sound()) {
                Sound()->PlayPlaneClip(true);
                Sound()->PlayPlaneEmergencyRandomClips();
            }
            PlaceCaptain(kPlaneEntryFrom);
            if (_rectParentCharacter)
                Anchor(*_rectParentCharacter, _posParentCharacter, kEntrySeconds, Ease::OutCirc);
            break;
        case MiniGameType::Parachute:
            if (Sound()) Sound()->PlayParachuteRandomClips();
            // The captain arrives 40 below its resting place and starts to sway only there, since
            // SetHover takes the current position as its base.
            PlaceCaptain(kParachuteEntryFrom);
            if (_rectParentCharacter)
                Anchor(*_rectParentCharacter, _posParentCharacter - Vector2{0, kParachuteHoverDrop},
                       kEntrySeconds, Ease::OutCirc)
                    ->OnComplete([this] { SetHover(true); });
            break;
        case MiniGameType::Drowning:
            PlaceCaptain(_posParentCharacter);
            if (Sound()) Sound()->PlayWaterSplashClip(true);
            break;
        case MiniGameType::Rescue:
            PlaceCaptain(_posParentCharacter);
            break;
    }
    if (_spineCharacter) _spineCharacter->UseMaskMaterial(true);
}

void Parking::ShowLoss() {
    if (_popUps) _popUps->ToggleGameOver(true);
    if (Sound()) Sound()->PlayGameOverClip();
}

void Parking::LossScene() {
    const MiniGameType type = config.miniGameType;
    if (static_cast<int>(type) < 0 || static_cast<int>(type) > 3) BadType();
    if (_spineCharacter) _spineCharacter->UseMaskMaterial(true);
    // Stops an entry still on its way; a parachute's arrival would otherwise start the hover
    // during the fall.
    KillScenes();
    SetHover(false);
    switch (type) {
        case MiniGameType::PlaneEmergency:
            if (!_rectParentCharacter) return ShowLoss();
            // The tilt takes 1.5 s and the dive 1.7 s, so the captain is fully tilted before the
            // dive ends and its completion opens the window.
            Tweens::Rotate(_rectParentCharacter->gameObject().transform(), -40, 1.5)->SetEase(Ease::Linear);
            Anchor(*_rectParentCharacter, kPlaneDive, 1.7, Ease::Linear)->OnComplete([this] {
                if (Sound()) Sound()->PlayPlaneClip(false);
                ShowLoss();
            });
            break;
        case MiniGameType::Parachute:
            if (!_rectParentCharacter) return ShowLoss();
            Anchor(*_rectParentCharacter, kParachuteFall, 1, Ease::Linear)->OnComplete([this] {
                ShowLoss();
            });
            break;
        case MiniGameType::Drowning:
            if (Sound()) Sound()->PlayWaterSplashClip(false);
            ShowLoss();
            break;
        case MiniGameType::Rescue:
            ShowLoss();
            break;
    }
}

// The captain goes on as it is (a hovering parachute keeps hovering) while the tool flies.
void Parking::WinThrow() {
    // KillScenes would end the hover as well, so only the sequence and the tool's own tweens are
    // stopped here.
    if (_sceneSequence) _sceneSequence->Kill();
    if (_tool) Tweens::Kill(_tool.get());
    auto onThrown = [this] {
        if (_popUps) _popUps->ToggleRepair(true);
        Invoke("ToolRescueAction", kRescueDelaySeconds, [this] { ToolRescueAction(); });
    };
    if (!_tool) {
        // With no tool to throw, a plain delay stands in for the sequence.
        Invoke("WinThrow", kWinThrowSeconds, onThrown);
        return;
    }
    if (auto* canvas = _tool->GetComponent<engine::Canvas>()) {
        canvas->overrideSorting = true;
        canvas->sortingOrder = OrderFromRootCanvas(*_tool, kToolOrder);
    }
    engine::Transform& tool = _tool->transform();
    const engine::Vector3 target = _popUps ? _popUps->transform().position() : tool.position();
    _sceneSequence = Tweens::CreateSequence();
    _sceneSequence->AppendInterval(kThrowWaitSeconds);
    _sceneSequence->AppendCallback([] {
        if (!Sound()) return;
        Sound()->PlayBackgroundMusic(true);
        Sound()->PlayUseToolClip();
    });
    // Jump and growth run side by side; from the reset size of 1 the tool reaches 3.
    _sceneSequence->Append(Tweens::Jump(tool, target, 1, 1, kThrowSeconds));
    _sceneSequence->Join(Tweens::Scale(tool, tool.localScale() * 3, kThrowSeconds));
    _sceneSequence->AppendCallback(onThrown);
    _sceneSequence->SetTarget(_tool.get());
}

engine::Vector2 Parking::RescuePoint(MiniGameType type) {
    switch (type) {
        case MiniGameType::PlaneEmergency:
        case MiniGameType::Parachute:
            return {0, 600};
        case MiniGameType::Drowning:
            return {0, 350};
        case MiniGameType::Rescue:
            return {200, 350};
    }
    // Reached only by a value outside the four cases. RescueScene asks for the point first, so it
    // throws before any window or tween is touched.
    throw std::out_of_range("miniGameType");
}

void Parking::RescueScene(bool canClaim) {
    const MiniGameType type = config.miniGameType;
    const Vector2 point = RescuePoint(type);
    if (_popUps) _popUps->ToggleRepair(false);
    if (type == MiniGameType::Parachute) SetHover(false);
    engine::RectTransform* center =
        _popUps && _popUps->center ? _popUps->center->GetComponent<engine::RectTransform>() : nullptr;
    // Must come before the tool's goal is read, because that goal is the centre's world position
    // after this move.
    if (center) center->SetAnchoredPosition(point);
    KillScenes();
    _sceneSequence = Tweens::CreateSequence();
    engine::Sequence& scene = *_sceneSequence;
    if (_tool) {
        engine::Transform& tool = _tool->transform();
        const engine::Vector3 to = center ? center->gameObject().transform().position() : tool.position();
        auto move = Tweens::Move(tool, to, kToolToPointSeconds);
        if (type == MiniGameType::Drowning)
            move->OnComplete([] {
                if (Sound()) Sound()->PlayWaterSplashClip(false);
            });
        scene.Append(move);
        // Runs beside the flight; the callback below waits for the longer of the two.
        scene.Join(Tweens::Scale(tool, 0, kToolShrinkSeconds));
    } else {
        scene.AppendInterval(kToolShrinkSeconds);
    }
    scene.AppendCallback([this, type] {
        if (Sound()) Sound()->PlayUseToolClip();
        if (_spineCharacter) _spineCharacter->SetAnimation(SpineCharacterState::Win, type);
    });
    engine::RectTransform* parent = _rectParentCharacter.get();
    switch (type) {
        case MiniGameType::PlaneEmergency:
            scene.AppendInterval(1.5);
            if (parent) {
                // Read once while the scene is built; KillScenes has stopped the captain by then,
                // so the place still holds when the tween starts. From x = 0 the plane draws back
                // to -250 and then darts out to 1200.
                const Vector2 from = parent->anchoredPosition();
                scene.Append(Anchor(*parent, {from.x - 250, _posParentCharacter.y}, 1, Ease::OutSine));
                scene.Append(Anchor(*parent, kPlaneFlyOut, 0.4, Ease::InSine));
            } else {
                // Equals the 1 s and 0.4 s of the two flights, so the win comes at the same moment
                // without a captain.
                scene.AppendInterval(1.4);
            }
            scene.AppendCallback([] {
                if (Sound()) Sound()->PlayPlaneClip(false);
            });
            break;
        case MiniGameType::Parachute:
            scene.AppendInterval(0.8);
            scene.AppendCallback([] {
                if (Sound()) Sound()->PlayOpenParachuteClip();
            });
            scene.AppendInterval(0.7);
            scene.AppendCallback([this] {
                if (_popUps) _popUps->ChangeParticlesSpeed();
            });
            scene.AppendInterval(1.5);
            if (parent) {
                // Lasting 0.01 s, this is in effect a jump up to y = 1300, from where the captain
                // drifts down for 5.5 s. The wait of 5.51 s below matches the pair.
                scene.Append(Anchor(*parent, kParachuteEntryFrom, 0.01, Ease::Linear));
                scene.Append(Anchor(*parent, kParachuteDriftTo, 5.5, Ease::InSine));
            } else {
                scene.AppendInterval(5.51);
            }
            break;
        case MiniGameType::Drowning:
            scene.AppendInterval(6);
            break;
        case MiniGameType::Rescue:
            scene.AppendInterval(5);
            break;
    }
    // The last step of each story; canClaim is only carried through to the win window.
    scene.AppendCallback([this, canClaim] {
        if (Sound()) Sound()->PlayWinClip();
        if (_spineCharacter) _spineCharacter->SetSortOrder(kWinCharacterOrder);
        if (_popUps) _popUps->ToggleWin(true, canClaim);
    });
}

// The parachute captain sways gently where it hangs.
void Parking::SetHover(bool on) {
    if (_hover) _hover->Kill();
    _hover.reset();
    if (!on || !_rectParentCharacter) return;
    // The sway runs from wherever the captain is now to 30 right and 20 down, 1 s each way,
    // without end.
    const Vector2 at = _rectParentCharacter->anchoredPosition();
    _hover = Anchor(*_rectParentCharacter, at + kHoverOffset, kHoverSeconds, Ease::InOutSine);
    _hover->SetLoops(-1, engine::LoopType::Yoyo);
}

bool Parking::Hovering() const {
    return _hover && _hover->IsActive();
}
