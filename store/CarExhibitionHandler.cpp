#include "store/CarExhibitionHandler.h"

#include "engine/anim/Animator.h"
#include "engine/core/Resources.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/BoxManager.h"
#include "playfield/CarRepository.h"
#include "playfield/ENUM_boxMode.h"
#include "services/FirebaseAnalytics.h"
#include "session/UIPagePriorityManager.h"
#include "session/currentCarButtonController.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"
#include "ui/VideoCarButtonController.h"

namespace CarExhibition {
namespace {
engine::StaticReset reset([] { CarExhibitionHandler::ins = nullptr; });
}  // namespace

void CarExhibitionHandler::Awake() {
    engine::ClaimFirstInstance(ins, this, engine::DuplicateRule::DestroyComponent);
    if (const std::optional<std::string> table = engine::Resources::LoadText(kTableResource)) {
        CarExhibitionUtilities holder;
        // The table is a bare list of rows; the holder reads them as a reply's result.
        if (holder.Fill("{\"result\":" + *table + "}")) carExhibitionCallBack = holder.carExhibitionModel;
    }
}

void CarExhibitionHandler::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

bool CarExhibitionHandler::SetReward(const std::string& sku) {
    const CarExhibitionResult* row = nullptr;
    for (const CarExhibitionResult& entry : carExhibitionCallBack.result)
        if (entry.sku == sku) {
            row = &entry;
            break;
        }
    if (!row) {
        if (GameHudController::ins) GameHudController::ins->ShowMsg("Check your internet connection!");
        return false;
    }
    if (sku == "showroom06") UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::HasPurchasedLastShowroomPlane), 1);
    LogManager::Log("CarExcar index " + std::to_string(row->car_level) + "  " + sku);
    GiveReward(row->car_level);
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseCarExhibition();
    return true;
}

void CarExhibitionHandler::GiveReward(int rewardedCarIndex) {
    if (BoxManager::ins)
        BoxManager::ins->MakingBonusBox(1, static_cast<int>(ENUM_boxMode::_shopBox), rewardedCarIndex);
    if (rewardedCarIndex > CarRepository::lastFreeCar) {
        if (newCarPage) {
            if (auto* animator = newCarPage->GetComponent<engine::Animator>()) animator->SetEnabled(false);
            for (size_t child = 1; child <= 3 && child < newCarPage->childCount(); ++child)
                newCarPage->GetChild(child)->SetActive(false);
        }
        if (CarRepository::ins) CarRepository::ins->SetLastFreeCar(rewardedCarIndex);
        FirebaseAnalytics::LogEvent("Unlock_car_", "Level", rewardedCarIndex);
        if (UIPagePriorityManager::ins) UIPagePriorityManager::ins->ShowUnlockedPage(rewardedCarIndex - 1);
        if (CarRepository::ins) CarRepository::ins->SetItemState();
    }
    if (currentCarButtonController::ins)
        currentCarButtonController::ins->StartCoroutine(currentCarButtonController::ins->InitButton());
    if (VideoCarButtonController::ins && VideoCarButtonController::ins->gameObject().activeInHierarchy())
        VideoCarButtonController::ins->StartCoroutine(VideoCarButtonController::ins->InitButton());
}

}  // namespace CarExhibition
