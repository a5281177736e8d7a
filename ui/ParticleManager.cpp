/*
 * Spawns the game's short-lived effects and runs the sequences around them: the merge glow's
 * flight, coin and diamond collection, and the booster labels. Most effects go through Create and
 * get a delayed Destroy, while coroutines carry whatever lasts over several frames. Three flags
 * tie calls together: playEndparticle holds back the end-point burst, playCollectCoin tells
 * whether a coin flight will return world input, and myLock lets one label of a series run at a
 * time.
 */
#include "ui/ParticleManager.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "playfield/ImportantPointsRepository.h"
#include "progression/DailyRewardsManager.h"
#include "session/GameManager.h"
#include "ui/BoosterAnimLableController.h"
#include "ui/CollectCoins.h"
#include "ui/EventHandleManager.h"
#include "ui/HudEvenetHandler.h"
#include "ui/ParentsRepository.h"

namespace {

engine::StaticReset reset([] { ParticleManager::ins = nullptr; });

constexpr engine::Vector3 kTrashDepthShift{0, 0, 0.1f};
constexpr engine::Vector3 kBoxParticleRaise{0, 0.3f, 0};
constexpr engine::Vector3 kCenterCoinScale{7, 7, 1};
// Squared, so it stands for a distance of 0.00001.
constexpr float kGlowArrivedSquaredDistance = 1e-10f;

// Never passes the target: with a step of 3 towards 10, 0 becomes 3 and 8 becomes exactly 10. The
// test for 0 prevents a division by zero.
engine::Vector3 MoveTowards(engine::Vector3 from, engine::Vector3 to, float maxStep) {
    const engine::Vector3 delta = to - from;
    const float distance = delta.Magnitude();
    if (distance <= maxStep || distance == 0) return to;
    return from + delta / distance * maxStep;
}

float SquaredDistance(engine::Vector3 a, engine::Vector3 b) {
    const engine::Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

// The member pointer names the wanted parent; the result is null while there is no repository.
engine::GameObject* Parent(engine::Ref<engine::GameObject> ParentsRepository::*which) {
    return ParentsRepository::ins ? (ParentsRepository::ins->*which).get() : nullptr;
}

const ImportantPointsRepository* Points() {
    return ImportantPointsRepository::ins;
}

bool Showing(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}

void WorldInputBackLater() {
    // The coroutine is started on the gate, not on this manager, so the gate runs the delay
    // itself.
    if (EventHandleManager* gate = EventHandleManager::ins)
        gate->StartCoroutine(gate->ActiveByDelay(ParticleManager::kInputBackDelaySeconds));
}

// The main duration of a template's particle system; 0 when it has none.
double MainDuration(const engine::GameObject& effect) {
    const auto* system = effect.GetComponentInChildren<engine::ParticleSystem>(true);
    return system ? system->duration : 0;
}

}  // namespace

void ParticleManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void ParticleManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

// Returns null for an unset prefab, so callers test the result before using it.
engine::GameObject* ParticleManager::Create(const engine::Prefab& particle, engine::GameObject* parent,
                                            engine::Vector3 position) const {
    if (!particle) return nullptr;
    engine::GameObject* effect = engine::GameObject::Instantiate(particle, parent);
    effect->transform().SetPosition(position);
    effect->transform().SetEulerZ(0);
    return effect;
}

// ---------------------------------------------------------------- board bursts

void ParticleManager::PlayStartPointParticle() {
    const ImportantPointsRepository* points = Points();
    if (!points || !points->raceStartPoint) return;
    engine::GameObject* effect = Create(startPointParticle, Parent(&ParentsRepository::particles),
                                        points->raceStartPoint->transform().position());
    if (effect) engine::GameObject::Destroy(effect, kStartPointSeconds);
}

// Also raises playEndparticle, which EndPointParticle checks. Bursts for a removed car therefore
// hold back the end-point burst too, until a ReleaseEndParticle clears the flag.
void ParticleManager::PlayParticle(const engine::Prefab& particle, engine::Vector3 position) {
    playEndparticle = true;
    if (engine::GameObject* effect = Create(particle, Parent(&ParentsRepository::particles), position))
        engine::GameObject::Destroy(effect, MainDuration(*effect));
    StartCoroutine(ReleaseEndParticle());
}

engine::Routine ParticleManager::ReleaseEndParticle() {
    co_await engine::WaitForSeconds(kEndParticleLockSeconds);
    playEndparticle = false;
}

void ParticleManager::EndPointParticle() {
    if (playEndparticle || !endPointTransform) return;
    PlayParticle(endPointParticle, endPointTransform->transform().position() + engine::Vector3{0, 0, -1});
}

void ParticleManager::CarDeletingParticle(engine::Vector3 position) {
    // Without a bin the effects play where the car was. The first is shifted by 0.1 in z; the
    // second follows later at the unshifted point.
    const engine::Vector3 bin = trashPosition ? trashPosition->transform().position() : position;
    PlayParticle(removingCarParticle, bin + kTrashDepthShift);
    StartCoroutine(SecondRemovalParticle(bin));
}

engine::Routine ParticleManager::SecondRemovalParticle(engine::Vector3 at) {
    co_await engine::WaitForSeconds(kSecondRemovalDelaySeconds);
    PlayParticle(removingCarParticle2, at);
}

void ParticleManager::PlayFxBehindNewCar(engine::Vector3 position) {
    playFx(roundingFX, {position.x, position.y, 0}, static_cast<float>(kBehindNewCarSeconds));
}

void ParticleManager::playFx(const engine::Prefab& particle, engine::Vector3 position, float lifeTime) {
    if (engine::GameObject* effect = Create(particle, Parent(&ParentsRepository::FX), position))
        engine::GameObject::Destroy(effect, lifeTime);
}

void ParticleManager::PlayBoxParticle(engine::Vector3 position) {
    playFx(BoxParticle, position + kBoxParticleRaise, static_cast<float>(kBoxParticleSeconds));
}

void ParticleManager::PlayPoofStar(engine::Vector3 position) {
    playFx(poofStart, position, static_cast<float>(kPoofSeconds));
}

// ---------------------------------------------------------------- merge glow

engine::Vector3 ParticleManager::LevelBarWorldPoint() const {
    engine::Vector3 screen{};
    if (levelInfoPos) {
        if (auto* rect = levelInfoPos->GetComponent<engine::RectTransform>()) {
            // Corners 0 and 2 lie diagonally opposite, so their mean is the bar's centre wherever
            // its pivot is.
            const auto corners = rect->GetWorldCorners();
            screen = (corners[0] + corners[2]) * 0.5f;
        } else {
            screen = levelInfoPos->transform().position();
        }
    }
    const engine::Camera* camera = engine::Camera::main();
    // Without a camera the screen point is used as it is; the depth is replaced in either case.
    engine::Vector3 world = camera ? camera->ScreenToWorldPoint(screen) : screen;
    world.z = kGlowTargetDepth;
    return world;
}

void ParticleManager::PlayFxAfterMerge(engine::Vector3 position) {
    engine::GameObject* glow = Create(afterMergeFX, Parent(&ParentsRepository::FX), position);
    // The target is worked out once, at launch, and stays fixed for the whole flight.
    if (glow) StartCoroutine(MoveGlow(glow, LevelBarWorldPoint()));
}

// Makes one step, then starts itself again for the next one or hands over to GlowArrived. The glow
// can be destroyed during the wait, so it is tested again afterwards, and a lost glow ends the
// chain.
engine::Routine ParticleManager::MoveGlow(engine::Ref<engine::GameObject> glow, engine::Vector3 target) {
    co_await engine::WaitForSeconds(kGlowStepSeconds);
    if (!glow) co_return;
    const float step = kGlowSpeed * static_cast<float>(engine::Time::deltaTime);
    engine::Vector3 at = MoveTowards(glow->transform().position(), target, step);
    glow->transform().SetPosition(at);
    // Reached reliably, because MoveTowards returns the target itself once the rest is within one
    // step.
    if (SquaredDistance(target, at) < kGlowArrivedSquaredDistance) {
        StartCoroutine(GlowArrived(glow, target));
    } else {
        StartCoroutine(MoveGlow(glow, target));
    }
}

engine::Routine ParticleManager::GlowArrived(engine::Ref<engine::GameObject> glow, engine::Vector3 at) {
    co_await engine::WaitForSeconds(kGlowArrivedSeconds);
    if (lvlFx) {
        // The bar's world point moves with the camera's fit; the sparkle follows it.
        lvlFx->transform().SetPosition(at);
        // Switching the object off and on before Play restarts a sparkle still running from an
        // earlier merge.
        lvlFx->gameObject().SetActive(false);
        lvlFx->gameObject().SetActive(true);
        lvlFx->Play(true);
    }
    if (glow) engine::GameObject::Destroy(glow.get(), kGlowLingerSeconds);
}

// ---------------------------------------------------------------- earning booster

void ParticleManager::playEarningsParticle() {
    // One earnings effect at a time: a second call does nothing until DestroyEarningsParticle
    // clears the reference.
    if (earningParticleObject || !earningsParticle) return;
    earningParticleObject = engine::GameObject::Instantiate(earningsParticle);
}

void ParticleManager::DestroyEarningsParticle() {
    if (earningParticleObject) engine::GameObject::Destroy(earningParticleObject.get());
    earningParticleObject = nullptr;
}

// ---------------------------------------------------------------- collection

void ParticleManager::CollectDiamonds() {
    if (!diamondCollectParticle) return;
    // The repository's diamond parent takes precedence; collectParent is the fallback.
    engine::GameObject* parent = collectParent.get();
    if (Points() && Points()->diamondCollectParent) parent = Points()->diamondCollectParent.get();
    engine::GameObject::Instantiate(diamondCollectParticle, parent);
}

void ParticleManager::CollectCoins(ENUM_coinParticleMode mode) {
    // Leaves before input is switched off, since without coins no arrival would switch it on
    // again.
    if (!coinParticle) return;
    playCollectCoin = true;
    if (EventHandleManager::ins) EventHandleManager::ins->InactiveMouse();
    for (int i = 0; i < kCoinsPerCollect; ++i) {
        engine::GameObject* coin = engine::GameObject::Instantiate(coinParticle, collectParent.get());
        // The leading colons select the component class; inside this class the plain name means
        // the method.
        if (auto* mover = coin->GetComponent<::CollectCoins>()) mover->SetCoinDestination(mode);
    }
}

// A diamond arrival gives world input back only when no coin flight will do it.
void ParticleManager::PlayCollectFx() {
    if (!playCollectCoin) WorldInputBackLater();
    const ImportantPointsRepository* points = Points();
    if (!points || !points->diamond) return;
    engine::GameObject* effect =
        Create(diamondCollectFx, points->diamond.get(), points->diamond->transform().position());
    if (effect) engine::GameObject::Destroy(effect, kDiamondFxSeconds);
}

void ParticleManager::PlayCoinCollectFx(int mode) {
    // Flag and input are dealt with before the anchors are looked up, so a missing anchor costs
    // the effect but not the player's input.
    playCollectCoin = false;
    WorldInputBackLater();
    const ImportantPointsRepository* points = Points();
    if (!points) return;
    engine::GameObject* effect = nullptr;
    if (mode == static_cast<int>(ENUM_coinParticleMode::topPos)) {
        if (points->topCoin)
            effect = Create(coinCollectFx, points->topCoin.get(), points->topCoin->transform().position());
    } else if (points->centerCoin) {
        effect = Create(coinCollectFx, Parent(&ParentsRepository::CenterCoinUI),
                        points->centerCoin->transform().position());
        if (effect) effect->transform().SetLocalScale(kCenterCoinScale);
    }
    if (effect) engine::GameObject::Destroy(effect, kCoinFxSeconds);
}

// ---------------------------------------------------------------- booster label

void ParticleManager::PlayBoosterLabel(int indexIcon, const std::string& caption) {
    lastBoosterLabel = indexIcon;
    lastBoosterCaption = caption;
    StartCoroutine(BoosterLabel(indexIcon, caption));
}

// A label on screen holds back the next one in any mode; the three windows count only in the main
// race.
bool ParticleManager::LabelMustWait() const {
    if (Showing(speedx2AnimLabel)) return true;
    if (!GameManager::IsMainRace()) return false;
    return Showing(offlineEarningGo) || Showing(dailyRewardGo) || Showing(limitedOfferGo);
}

void ParticleManager::ShowLabel(int indexIcon, const std::string& caption) const {
    if (!speedx2AnimLabel) return;
    speedx2AnimLabel->SetActive(true);
    if (auto* label = speedx2AnimLabel->GetComponent<BoosterAnimLableController>())
        label->SetIcon(indexIcon, caption);
}

// Waits for a free screen, then shows the label alone or as part of a reward series. The caption
// is taken by value because the coroutine outlives the call that started it.
engine::Routine ParticleManager::BoosterLabel(int indexIcon, std::string caption) {
    while (LabelMustWait()) co_await engine::NextFrame();
    HudEvenetHandler* hub = HudEvenetHandler::ins;
    if (!hub || !hub->playAnimationReward) {
        ShowLabel(indexIcon, caption);
        co_await engine::WaitForSeconds(kLabelSeconds);
        if (speedx2AnimLabel) speedx2AnimLabel->SetActive(false);
        co_return;
    }
    // A series of labels after a daily reward, one after another.
    while (!myLock) co_await engine::NextFrame();
    // Nothing suspends between seeing the lock free and taking it, so two waiting labels cannot
    // both get through.
    myLock = false;
    DailyRewardsManager* daily = DailyRewardsManager::instance;
    // Counts down by one per label. Starting from 7, the labels see 7 to 1: those seeing 6 and 3
    // pause first, and the one seeing 1 ends the series. Without a rewards manager the count is 0,
    // which pauses and ends it at once.
    const int count = daily ? daily->sevethDayCount : 0;
    if (count % 3 == 0) co_await engine::WaitForSeconds(kSeriesPauseSeconds);
    if (daily) daily->sevethDayCount = count - 1;
    // The last label of the series ends it; a count that started at one or less has no later
    // label to do so, and would leave every following label waiting in a series.
    if (count <= 1 && HudEvenetHandler::ins) HudEvenetHandler::ins->playAnimationReward = false;
    ShowLabel(indexIcon, caption);
    co_await engine::WaitForSeconds(kSeriesLabelSeconds);
    if (speedx2AnimLabel) speedx2AnimLabel->SetActive(false);
    // Released only after the label is hidden, so the next one in the series starts on a clear
    // screen.
    myLock = true;
}
