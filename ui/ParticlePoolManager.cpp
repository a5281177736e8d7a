/*
 * Shows a coin text or a particle burst by borrowing an object from one of two pools, each filled
 * on its first show. A show call lets TakeNext pick the object at the pool's index and move that
 * index on, then starts ShowFor, which displays the object and hides it after a delay. Each create
 * method appends to the object list and the showing counts together, so one slot number addresses
 * both.
 */
#include "ui/ParticlePoolManager.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/world/WorldText.h"
#include "foundations/CommonFunctions.h"
#include "minigames/rescue/MiniGameManager.h"
#include "playfield/EndpointController.h"
#include "ui/ParentsRepository.h"
#include "ui/ParticleManager.h"
#include "ui/RewardAfterRound.h"

namespace {
constexpr engine::Vector3 kCoinTextRaise{0, 1, 0};
constexpr engine::Vector3 kParticleDepthShift{0, 0, -1};
}  // namespace

// ---------------------------------------------------------------- coin texts

void ParticlePoolManager::ExpandPool() {
    if (EndpointController::ins) refObject = EndpointController::ins->rewardAmountAfterRoundPrefab;
    if (ParentsRepository::ins) Parent = ParentsRepository::ins->rewardAmountsAfterRound;
    for (int i = 0; i < PoolSize; ++i) CreateCoinIndicator();
    IsCoinInit = true;
}

engine::GameObject* ParticlePoolManager::CreateCoinIndicator() {
    if (!refObject) return nullptr;
    engine::GameObject* object = engine::GameObject::Instantiate(refObject, Parent.get());
    object->SetActive(false);
    PoolObjects.emplace_back(object);
    coinShowings_.push_back(0);
    return object;
}

void ParticlePoolManager::ShowCoinIndicator(float Time, double CoinEarning, engine::Vector3 position) {
    // The pool is filled before the mini-game check, so a call during a mini-game still creates
    // the objects but shows nothing.
    if (!IsCoinInit) ExpandPool();
    if (MiniGameManager::IsInMiniGame()) return;
    // Read before TakeNext, which changes _curIndex; ShowFor needs the slot of the object taken,
    // not of the next one.
    const size_t slot = static_cast<size_t>(_curIndex);
    engine::GameObject* object =
        TakeNext({PoolObjects, _curIndex, coinShowings_}, &ParticlePoolManager::CreateCoinIndicator);
    if (!object) return;
    auto* label = object->GetComponent<RewardAfterRound>();
    engine::WorldText* text = label && label->rewardText
                                  ? label->rewardText.get()
                                  : object->GetComponentInChildren<engine::WorldText>(true);
    if (text) text->text = CommonFunctions::GetShowableCoinWithUnit(CoinEarning);
    object->transform().SetPosition(position + kCoinTextRaise);
    StartCoroutine(ShowFor(object, Time, coinShowings_, slot));
}

// ---------------------------------------------------------------- end-line bursts

void ParticlePoolManager::ExpandPoolParticle() {
    const ParticleManager* particles = ParticleManager::ins;
    // Returning before IsParticleInit is set lets the next ShowCoinParticle try the fill again.
    if (!particles) return;
    refObjectParticle = particles->endPointParticle;
    const EndpointController* line = EndpointController::ins;
    // The position is worked out once, at the fill, and reused for particles added later. A line
    // at (3, 5, 0) gives (3, 5, -1).
    particlePosition_ = (line ? line->transform().position() : engine::Vector3{}) + kParticleDepthShift;
    for (int i = 0; i < PoolSize; ++i) CreateParticle();
    IsParticleInit = true;
}

engine::GameObject* ParticlePoolManager::CreateParticle() {
    if (!refObjectParticle) return nullptr;
    engine::GameObject* parent = ParentsRepository::ins ? ParentsRepository::ins->particles.get() : nullptr;
    engine::GameObject* object = engine::GameObject::Instantiate(refObjectParticle, parent);
    object->transform().SetPosition(particlePosition_);
    object->transform().SetEulerZ(0);
    object->SetActive(false);
    if (const auto* system = object->GetComponentInChildren<engine::ParticleSystem>(true))
        particleDuration = system->duration;
    PoolObjectsParticle.emplace_back(object);
    particleShowings_.push_back(0);
    return object;
}

void ParticlePoolManager::ShowCoinParticle() {
    if (!IsParticleInit) ExpandPoolParticle();
    if (MiniGameManager::IsInMiniGame()) return;
    const size_t slot = static_cast<size_t>(_curIndexParticle);
    engine::GameObject* object = TakeNext({PoolObjectsParticle, _curIndexParticle, particleShowings_},
                                          &ParticlePoolManager::CreateParticle);
    if (object) StartCoroutine(ShowFor(object, particleDuration, particleShowings_, slot));
}

// ---------------------------------------------------------------- round-robin

engine::GameObject* ParticlePoolManager::TakeNext(Pool pool,
                                                  engine::GameObject* (ParticlePoolManager::*create)()) {
    if (pool.objects.empty() || pool.index >= static_cast<int>(pool.objects.size())) return nullptr;
    // A raw pointer is taken, not a reference into the vector, because the create call below may
    // reallocate the list.
    engine::GameObject* object = pool.objects[static_cast<size_t>(pool.index)].get();
    ++pool.index;
    // With 20 objects, taking slot 19 moves the index to 20. If object 0 still shows, a new object
    // is appended and the index already points at it; otherwise the index returns to 0.
    if (pool.index == static_cast<int>(pool.objects.size())) {
        const engine::GameObject* first = pool.objects.front().get();
        if (first && first->activeSelf()) {
            (this->*create)();
        } else {
            pool.index = 0;
        }
    }
    return object;
}

// Takes the whole counts vector by reference and looks the slot up again after the wait, since the
// pool may have grown and moved its elements meanwhile.
engine::Routine ParticlePoolManager::ShowFor(engine::Ref<engine::GameObject> object, double seconds,
                                             std::vector<int>& showings, size_t slot) {
    const int showing = ++showings[slot];
    // A reused object may still be active, so it is switched off first to make the activation a
    // real change.
    object->SetActive(false);
    object->SetActive(true);
    co_await engine::WaitForSeconds(seconds);
    // If a slot is shown as number 1 and reused as number 2 during the wait, the first routine
    // finds 2 instead of 1 and leaves the object on.
    if (object && showings[slot] == showing) object->SetActive(false);
}
