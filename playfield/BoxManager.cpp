#include "playfield/BoxManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "playfield/CarRepository.h"
#include "playfield/CarTemplates.h"
#include "playfield/ImportantPointsRepository.h"
#include "playfield/ParkedCarController.h"
#include "playfield/ParkingLotManager.h"
#include "ui/ParentsRepository.h"
#include "ui/ParticleManager.h"

namespace {
engine::StaticReset reset([] { BoxManager::ins = nullptr; });

constexpr float kBoxStartDepth = -0.4f;
}  // namespace

void BoxManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void BoxManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void BoxManager::MakingBonusBox(int count, int boxMode, int carIndex) {
    if (carIndex <= 0) carIndex = CarRepository::GetGift().gift;
    if (boxMode == static_cast<int>(ENUM_boxMode::_bonusBox)) getBonusBox = true;
    for (int i = 0; i < count; ++i) {
        ParkingLotManager* lot = ParkingLotManager::ins;
        if (!lot || lot->IsParkingFull()) {
            bonusBoxQueue.push_back({static_cast<ENUM_boxMode>(boxMode), carIndex});
        } else {
            InstantiateBox(carIndex, boxMode, -1);
        }
    }
}

void BoxManager::PlayAnimaitionAndSoundAfterBonusBox(int icon) {
    if (!getBonusBox) return;
    getBonusBox = false;
    if (ParticleManager::ins)
        ParticleManager::ins->StartCoroutine(ParticleManager::ins->PlayBoosterLabel(icon));
}

void BoxManager::MakingBoxQueue() {
    if (bonusBoxQueue.empty()) return;
    const boxQueue first = bonusBoxQueue.front();
    bonusBoxQueue.erase(bonusBoxQueue.begin());
    InstantiateBox(first.carIndex, static_cast<int>(first.boxMode), -1);
}

void BoxManager::InstantiateBox(int carIndex, int enumBoxMode, int slotIndex) {
    ParkingLotManager* lot = ParkingLotManager::ins;
    if (!lot) return;
    if (slotIndex == -1) slotIndex = lot->GetFreeRandomParking();
    lot->AddUsedParkingLotIndex(slotIndex, carIndex);
    const engine::Vector3 slot = lot->GetSingleParkLotPosition(slotIndex);
    const ImportantPointsRepository* points = ImportantPointsRepository::ins;
    const float startHeight =
        points && points->startPointBox ? points->startPointBox->transform().position().y : slot.y;
    engine::GameObject* parent =
        ParentsRepository::ins ? ParentsRepository::ins->instantiatedCarsInParking.get() : nullptr;
    engine::GameObject* car = engine::GameObject::Instantiate(CarTemplates::ParkedCar(carIndex), parent);
    car->transform().SetPosition({slot.x, startHeight, kBoxStartDepth});
    car->GetComponent<ParkedCarController>()->DroppOffRandomBox(slotIndex, enumBoxMode);
}

nlohmann::json BoxManager::DumpState() const {
    nlohmann::json queue = nlohmann::json::array();
    for (const auto& box : bonusBoxQueue)
        queue.push_back({{"boxMode", static_cast<int>(box.boxMode)}, {"carIndex", box.carIndex}});
    return {{"bonusBoxQueue", queue},
            {"RewardBoxIsInParking", RewardBoxIsInParking},
            {"CrossSellingIsInParking", CrossSellingIsInParking},
            {"vipInLot", vipInLot}};
}
