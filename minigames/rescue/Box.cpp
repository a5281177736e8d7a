/*
 * Carries a box from its fall onto a parking slot to its end by a tap or by running out of time.
 * MoveToParking comes first: it fixes the kind, dresses the box and starts the fall, and only
 * Landed makes it tappable and starts the countdown that every kind but Item has. Tap and Expire
 * both finish through DestroyBox, handing it callbacks that change time or XP and refill the slot.
 * Two flags guard this: _clicked blocks taps and can be lifted again, while _consumed marks a box
 * already used up, which EnableTap must leave alone.
 */
#include "minigames/rescue/Box.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/Sequence.h"
#include "engine/anim/Tweens.h"
#include "engine/world/BoxCollider2D.h"
#include "engine/world/Material.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/WorldText.h"
#include "minigames/rescue/Exp.h"
#include "minigames/rescue/MergeItem.h"
#include "minigames/rescue/MiniConfig.h"
#include "minigames/rescue/Parking.h"
#include "minigames/rescue/ParkingItem.h"
#include "minigames/rescue/SoundPlayer.h"
#include "minigames/rescue/Tutorial.h"

// The clock face has two arcs. A timer drives the first, a bomb or trap the second, and
// DetailsInit zeroes the one its kind does not use.
int Box::Property1 = engine::Material::PropertyToID("_Arc1");
int Box::Property2 = engine::Material::PropertyToID("_Arc2");

namespace {

constexpr const char* kShakeState = "BoxShake";
constexpr float kVanishShakeSpeed = 1.5f;
constexpr double kExplodeSoundDelaySeconds = 0.2;

// Without a Parking this is false, so such a box neither opens nor counts down.
bool Running() {
    return Parking::Instance && Parking::Instance->GetGameState() == GameState::Running;
}

bool BoardHeld() {
    return Parking::Instance && Parking::Instance->BoardHeld();
}

// Xp and XpTrap boxes run out as well, but they show no clock face.
bool HasClock(BoxType kind) {
    return kind == BoxType::Timer || kind == BoxType::Bomb || kind == BoxType::Trap;
}

// Refuses numbers cast from outside the enum. XpTrap serves as the upper bound, so a kind placed
// after it would need this check changed.
void CheckKind(BoxType kind) {
    if (static_cast<int>(kind) < 0 || static_cast<int>(kind) > static_cast<int>(BoxType::XpTrap))
        throw std::out_of_range("box kind " + std::to_string(static_cast<int>(kind)));
}

}  // namespace

// The first matching divisor wins, so the list order is the priority: with timer 4 and bomb 6,
// drop 12 fits both and becomes a Timer. A divisor of 0 switches its kind off and also avoids a
// modulo by zero. Drop 0 matches the first kind that is switched on.
BoxType Box::KindForDrop(const MiniConfig& config, int n) {
    const std::pair<int, BoxType> order[] = {{config.timerPerDropBox, BoxType::Timer},
                                             {config.bombPerDropBox, BoxType::Bomb},
                                             {config.trapPerDropBox, BoxType::Trap},
                                             {config.xpPerDropBox, BoxType::Xp},
                                             {config.xpTrapPerDropBox, BoxType::XpTrap}};
    for (const auto& [divisor, kind] : order)
        if (divisor != 0 && n % divisor == 0) return kind;
    return BoxType::Item;
}

double Box::ExpirySeconds(const MiniConfig& config, BoxType kind) {
    switch (kind) {
        case BoxType::Item:
            return 0;
        case BoxType::Timer:
            return config.boxClockDuration;
        case BoxType::Bomb:
            return config.bombClockDuration;
        case BoxType::Trap:
            return config.trapClockDuration;
        case BoxType::Xp:
            return config.xpClockDuration;
        case BoxType::XpTrap:
            return config.xpTrapClockDuration;
    }
    // Reached only by a value without a case above; one outside the enum throws here.
    CheckKind(kind);
    return 0;
}

int Box::GuideId(BoxType kind) {
    switch (kind) {
        case BoxType::Item:
            return -1;
        case BoxType::Timer:
            return 200;
        case BoxType::Bomb:
            return 204;
        case BoxType::Trap:
            return 202;
        case BoxType::Xp:
            return 210;
        case BoxType::XpTrap:
            return 212;
    }
    CheckKind(kind);
    return -1;
}

// Falls back to the item sprite instead of throwing; the kind is checked later, on landing.
const engine::SpriteRef& Box::SpriteOf(BoxType kind) const {
    switch (kind) {
        case BoxType::Timer:
            return timerSprite;
        case BoxType::Bomb:
            return bombSprite;
        case BoxType::Trap:
            return trapSprite;
        case BoxType::Xp:
            return xpSprite;
        case BoxType::XpTrap:
            return xpTrapSprite;
        case BoxType::Item:
            break;
    }
    return itemSprite;
}

// ---------------------------------------------------------------- the fall

void Box::MoveToParking(ParkingItem* slot, BoxType kind) {
    // Set before anything else because DetailsInit and SetAngle choose their texts, colours and
    // arcs by it.
    _boxType = kind;
    if (clock) clock->SetActive(HasClock(kind));
    const bool tool = kind == BoxType::Xp || kind == BoxType::XpTrap;
    for (auto& icon : tools)
        if (icon) icon->SetActive(false);
    if (tool && !tools.empty()) {
        const size_t type =
            Parking::Instance ? static_cast<size_t>(Parking::Instance->config.miniGameType) : 0;
        // A type beyond the list falls back to the first icon. With three icons, type 5 shows icon
        // 0, and so does -1, which becomes a huge number as size_t.
        const size_t shown = type < tools.size() ? type : 0;
        if (tools[shown]) tools[shown]->SetActive(true);
    }
    if (toolParent) toolParent->SetActive(tool);

    _parkingItem = slot;
    _animator = gameObject().GetComponent<engine::Animator>();
    _boxCollider2D = gameObject().GetComponent<engine::BoxCollider2D>();
    _renderer = gameObject().GetComponent<engine::SpriteRenderer>();
    if (_renderer) {
        _renderer->sprite = SpriteOf(kind);
        _renderer->sortingOrder = kFallingOrder;
    }

    engine::Transform& own = transform();
    // Without a slot holder the box falls back onto the place where it already stands. Its own
    // depth is kept in either case.
    const engine::Vector3 home = slot && slot->holder ? slot->holder->transform().position() : own.position();
    own.SetPosition({home.x, home.y + kDropHeight, own.position().z});
    DetailsInit();
    // Until this tween completes _isParked is not set by it, so taps on a falling box have no
    // effect.
    engine::Tweens::Move(own, {home.x, home.y, own.position().z}, kFallSeconds)->OnComplete([this] {
        Landed();
    });
}

void Box::Landed() {
    _isParked = true;
    if (_renderer) _renderer->sortingOrder = kLandedOrder;
    // Repeats until DestroyBox cancels it by this same name.
    InvokeRepeating("DoShake", kFirstShakeSeconds, kShakeEverySeconds, [this] { DoShake(); });
    CheckKind(_boxType);
    // A plain item box has no expiry and no guide; it waits for a tap.
    if (_boxType == BoxType::Item) return;
    const double expiry = Parking::Instance ? ExpirySeconds(Parking::Instance->config, _boxType) : 0;
    _countdown = StartCoroutine(Countdown(expiry));
    if (Tutorial::instance) Tutorial::instance->TutorialConditions({GuideId(_boxType)}, {&gameObject()});
}

void Box::DetailsInit() {
    switch (_boxType) {
        case BoxType::Timer:
            // The amounts in these texts are written out by hand, so they have to be kept in step
            // with kTimeChangeSeconds and kXpChange.
            if (clockDescription) clockDescription->text = "+5 Sec";
            if (clockPlate) clockPlate->color = clockPlateTimerColor;
            SetAngle(0);
            if (clockPlate) clockPlate->material.SetFloat(Property2, 0);
            break;
        case BoxType::Bomb:
        case BoxType::Trap:
            if (clockDescription) clockDescription->text = "-5 Sec";
            if (clockPlate) clockPlate->color = clockPlateBombColor;
            if (clockPlate) clockPlate->material.SetFloat(Property1, 0);
            SetAngle(360);
            break;
        case BoxType::Xp:
            if (toolDescription) toolDescription->text = "+50 XP";
            break;
        case BoxType::XpTrap:
            if (toolDescription) toolDescription->text = "-50 XP";
            break;
        case BoxType::Item:
            break;
    }
}

// The timer's face empties from the top clockwise; a bomb's and a trap's fills up.
void Box::SetAngle(int angle) {
    _angle = angle;
    const bool timer = _boxType == BoxType::Timer;
    if (clockPlate) clockPlate->material.SetFloat(timer ? Property1 : Property2, static_cast<float>(angle));
    // Both hands turn the same way although the angles run in opposite directions. After a quarter
    // of the time a timer is at 90 and a bomb at 270, and both give a handle angle of -90.
    if (clockHandle)
        clockHandle->transform().SetLocalEulerZ(timer ? -static_cast<float>(angle)
                                                      : static_cast<float>(angle) - 360.f);
}

// ---------------------------------------------------------------- running out

void Box::StartClockFace(double duration) {
    if (!HasClock(_boxType)) return;
    // A face still running from an earlier start would write the same angle as the new one.
    if (_tcClock) _tcClock->Kill();
    const bool timer = _boxType == BoxType::Timer;
    const float from = timer ? 0.f : 360.f;
    SetAngle(static_cast<int>(from));
    // Runs linearly over the whole countdown: with 10 seconds, after 2.5 a timer stands at 90 and
    // a bomb at 270.
    _tcClock = engine::Tweens::Value<float>(from, timer ? 360.f : 0.f, duration,
                                            [this](float angle) { SetAngle(static_cast<int>(angle)); });
    _tcClock->SetEase(engine::Ease::Linear).SetTarget(&gameObject());
}

void Box::PauseClockFace() {
    if (_tcClock) _tcClock->Pause();
}

void Box::StopCountdown() {
    if (_countdown) StopCoroutine(_countdown);
    _countdown = {};
}

engine::Routine Box::Countdown(double duration) {
    // If the game is not running, the countdown ends before the face starts and the box does not
    // expire; EnableTap(true) can start a new one.
    if (!Running()) co_return;
    StartClockFace(duration);
    co_await engine::WaitForSeconds(duration);
    // The routine drops its own handle before finishing, so StopCountdown has nothing stale to
    // stop.
    _countdown = {};
    Expire();
}

void Box::Expire() {
    // Both flags are set before the vanish begins: no tap can open the box meanwhile, and
    // EnableTap cannot give it a new countdown.
    _clicked = true;
    _consumed = true;
    // Only a bomb punishes being left alone, by taking time off the clock. The other kinds just
    // vanish and make room, so an ignored trap costs nothing and an ignored timer gives nothing.
    if (_boxType == BoxType::Bomb) {
        DestroyBox(
            [this] {
                Particle(Parking::Instance ? Parking::Instance->xpParticleRed : engine::Prefab{}, true);
                if (Parking::Instance) Parking::Instance->ModifyRemainingTime(-kTimeChangeSeconds);
                NextBox();
            },
            {});
        return;
    }
    DestroyBox(
        [this] {
            Particle(Parking::Instance ? Parking::Instance->emptyBoxParticleRed : engine::Prefab{}, false);
            NextBox();
        },
        {});
}

// ---------------------------------------------------------------- taps

void Box::OnMouseDown() {
    Tap();
}

void Box::ForceOpenBox() {
    // Lifts the block left by EnableTap(false). Tap still demands a landed box, a running game and
    // a board that is not held.
    _clicked = false;
    Tap();
}

void Box::Tap() {
    if (!_isParked || _clicked || !Running() || BoardHeld()) return;
    CheckKind(_boxType);
    Parking* parking = Parking::Instance;
    if (_boxType != BoxType::Item) {
        // Stopped before the box opens, so that it cannot also expire while vanishing. The clock
        // face halts where it was.
        StopCountdown();
        PauseClockFace();
    }
    _consumed = true;
    switch (_boxType) {
        case BoxType::Item:
            // The item is made in the middle step, before the box is squashed, so it is there as
            // the box collapses. No next box is requested, because the item takes the slot.
            DestroyBox({}, [this, parking] {
                if (_parkingItem && parking) _parkingItem->GenerateRandomItem(parking->mergeItem, true);
            });
            break;
        case BoxType::Timer:
            DestroyBox(
                [this, parking] {
                    if (parking) parking->ModifyRemainingTime(kTimeChangeSeconds);
                    Particle(parking->xpParticleGreen, true);
                    NextBox();
                },
                {});
            break;
        case BoxType::Bomb:
            // Tapping a bomb in time costs nothing, and the next box is requested while this one
            // is still being squashed.
            DestroyBox({}, [this, parking] {
                Particle(parking->emptyBoxParticleRed, false);
                NextBox();
            });
            break;
        case BoxType::Trap:
            // A trap takes time only when tapped, the reverse of a bomb.
            DestroyBox(
                [this, parking] {
                    Particle(parking->xpParticleRed, true);
                    parking->ModifyRemainingTime(-kTimeChangeSeconds);
                    Particle(parking->blowUpParticle, false);
                    NextBox();
                },
                {});
            break;
        case BoxType::Xp:
            DestroyBox(
                [this, parking] {
                    parking->ModifyXp(kXpChange);
                    Particle(parking->xpParticleBlue, true);
                    NextBox();
                },
                {});
            break;
        case BoxType::XpTrap:
            DestroyBox(
                [this, parking] {
                    Particle(parking->xpParticleRed, true);
                    parking->ModifyXp(-kXpChange);
                    Particle(parking->blowUpParticle, false);
                    NextBox();
                },
                {});
            break;
    }
    // Keeps a second tap from opening the box again during its vanish.
    _clicked = true;
    if (_boxType == BoxType::Trap || _boxType == BoxType::XpTrap) {
        // The explosion sound waits 0.2 seconds for the two trap kinds; the other kinds sound at
        // once.
        Invoke("ExplodeSound", kExplodeSoundDelaySeconds, [] {
            if (SoundPlayer::instance) SoundPlayer::instance->PlayBoxExplodeClip();
        });
    } else if (SoundPlayer::instance) {
        SoundPlayer::instance->PlayBoxClip();
    }
}

void Box::EnableTap(bool active) {
    // A box already opened or expired must not be revived when the others are enabled again.
    if (_consumed) return;
    _clicked = !active;
    if (_boxType == BoxType::Item) return;
    if (active) {
        // Enabling starts the full time afresh: a 10 second box disabled after 6 seconds gets 10
        // again. The old routine is stopped first, so two calls in a row do not leave two
        // countdowns.
        StopCountdown();
        const double expiry = Parking::Instance ? ExpirySeconds(Parking::Instance->config, _boxType) : 0;
        _countdown = StartCoroutine(Countdown(expiry));
        return;
    }
    PauseClockFace();
    StopCountdown();
}

// ---------------------------------------------------------------- vanish

// The steps are bound to the box: a box destroyed with its slot (a replay) takes them along.
void Box::DestroyBox(std::function<void()> end, std::function<void()> middle) {
    // The periodic shake would otherwise restart the animation at normal speed in the middle of
    // the vanish.
    CancelInvoke("DoShake");
    DoShakeSpeed(kVanishShakeSpeed);
    engine::Transform& own = transform();
    const engine::Vector3 scale = own.localScale();
    _vanish = engine::Tweens::CreateSequence();
    // The order is shake, middle callback, squash to zero height, end callback, destruction.
    _vanish->AppendInterval(kVanishShakeSeconds);
    if (middle) _vanish->AppendCallback(std::move(middle));
    _vanish->Append(engine::Tweens::Scale(own, {scale.x, 0, scale.z}, kSquashSeconds));
    _vanish->AppendCallback([this, end = std::move(end)] {
        // Runs before the destruction because the end callbacks still need the box's position and
        // its slot.
        if (end) end();
        engine::GameObject::Destroy(&gameObject());
    });
    _vanish->SetTarget(&gameObject());
}

void Box::NextBox() {
    if (_parkingItem) _parkingItem->GenerateBox(_parkingItem.get());
}

// Particles start at the box and fly to the clock or the bar; the others stay a second.
void Box::Particle(const engine::Prefab& particle, bool flies) {
    if (!particle || !Parking::Instance) return;
    // Parented to the Parking rather than to the box, so the particle survives the box, which is
    // often destroyed right after.
    engine::GameObject* made = engine::GameObject::Instantiate(particle, &Parking::Instance->gameObject());
    made->transform().SetPosition(transform().position());
    if (!flies) {
        engine::GameObject::Destroy(made, kParticleLifeSeconds);
        return;
    }
    const bool toBar = _boxType == BoxType::Xp || _boxType == BoxType::XpTrap;
    if (toBar)
        Parking::Instance->MoveParticleXp(made);
    else
        Parking::Instance->MoveParticle(made);
}

void Box::DoShake() {
    DoShakeSpeed(1);
}

void Box::DoShakeSpeed(float speed) {
    if (!_animator || !_animator->HasState(kShakeState)) return;
    _animator->speed = speed;
    // Starts from time 0, so a shake still in progress begins again.
    _animator->Play(kShakeState, 0, 0);
}

void Box::OnDestroy() {
    // The tween's callback writes to this box, so it must not outlive it.
    if (_tcClock) _tcClock->Kill();
    _tcClock.reset();
}
