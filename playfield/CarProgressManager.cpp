/*
 * Works out how far the parked vehicles are from the next level and drives the bar that shows it.
 * SetProgressBar is the entry point: it takes the levels from the parking lot, reduces them to one
 * number with ProgressOf, then either sets the view directly or lets PlayUpgrade animate it over
 * many frames. The inProcess flag spans those frames, so a call that arrives meanwhile ends
 * without effect. Afterwards the same number decides whether a showroom sale is prepared.
 */
#include "playfield/CarProgressManager.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/storage/Preferences.h"
#include "foundations/CommonFunctions.h"
#include "playfield/CarProgressGuiController.h"
#include "playfield/CarRepository.h"
#include "playfield/ParkingLotManager.h"
#include "playfield/PlayfieldLevel.h"
#include "session/GameManager.h"
#include "store/LimitedTimeOfferHandler.h"
#include "store/ShowRoomOffer.h"

namespace {
engine::StaticReset reset([] { CarProgressManager::ins = nullptr; });

// One pass: equal neighbours pair into the next level. Returns whether any pair merged.
bool PairPass(std::vector<int>& levels) {
    // Needs equal levels side by side. On a descending list the result is descending again, so
    // repeated passes need no new sort: 4, 4, 4 becomes 5, 4.
    std::vector<int> out;
    bool merged = false;
    for (size_t i = 0; i < levels.size(); ++i) {
        if (i + 1 < levels.size() && levels[i] == levels[i + 1]) {
            out.push_back(levels[i] + 1);
            merged = true;
            // Skips the partner just used up, so no vehicle is paired twice in one pass.
            ++i;
        } else {
            out.push_back(levels[i]);
        }
    }
    levels = std::move(out);
    return merged;
}

void SortDescending(std::vector<int>& levels) {
    if (CommonFunctions::ins)
        CommonFunctions::ins->SortingList(levels);
    else
        std::sort(levels.begin(), levels.end(), std::greater<>());
}

}  // namespace

void CarProgressManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void CarProgressManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

CarProgressGuiController* CarProgressManager::View() const {
    return ProgressBar ? ProgressBar->GetComponent<CarProgressGuiController>() : nullptr;
}

float CarProgressManager::ProgressOf(std::vector<int> levels, int lastFree) {
    std::erase_if(levels, [lastFree](int level) { return level > lastFree; });
    SortDescending(levels);
    // Each merging pass shortens the list, so the loop ends. With lastFree 5, the levels 5, 4, 4,
    // 3 become 5, 5, 3 and then 6, 3.
    while (levels.size() > 1 && PairPass(levels)) {
    }
    float sum = 0;
    // A vehicle of level lastFree counts 1/2 and a pair merged beyond it counts 1. The 6, 3 left
    // from the example above give 1 + 1/8 = 1.125, which SetProgressBar cuts to 1.
    for (int level : levels) sum += static_cast<float>(1.0 / std::pow(2.0, lastFree - level + 1));
    return sum;
}

engine::Routine CarProgressManager::SetProgressBar(bool upgrade) {
    if (inProcess) co_return;
    inProcess = true;
    // Read once before any wait, so the pictures, the animation and the sale all refer to the same
    // level even if the unlocked level changes meanwhile.
    const int lastFree = CarRepository::lastFreeCar;
    if (lastFree >= CarRepository::carsLength) {
        // Every level is unlocked: the bar goes for good, and later calls end at once.
        if (ProgressBar) ProgressBar->SetActive(false);
        co_return;
    }
    if (ProgressBar) ProgressBar->SetActive(true);
    const std::vector<int> levels =
        ParkingLotManager::ins ? ParkingLotManager::ins->GetCarIndexInParkings() : std::vector<int>{};
    progressPercent = ProgressOf(levels, lastFree);
    isProgressComplate = progressPercent >= 1;
    if (isProgressComplate) progressPercent = 1;
    // The view is looked up again after the upgrade's waits: it may be gone by then.
    if (upgrade && View()) co_await PlayUpgrade(*View(), lastFree);
    CarProgressGuiController* view = View();
    if (view && !upgrade) {
        view->SetSliderBar(progressPercent);
        view->PlayGetPointanimation(progressPercent);
        view->SetLastCarImage(lastFree);
        view->SetNextCarImageAndText(lastFree + 1);
    }
    if (view && view->isActiveAndEnabled()) {
        view->StartCoroutine(view->ParticleController());
        // The -1 makes the text read progressPercent after the delay, which also replaces the last
        // rounded step of an upgrade's fill.
        view->StartCoroutine(view->SetProgressBarText(kTextDelaySeconds, -1));
    }
    PrepareShowroomSale(lastFree);
    if (GameManager::IsMainRace() && LimitedTimeOfferHandler::ins)
        LimitedTimeOfferHandler::ins->CheckForOffer();
    inProcess = false;
}

// No temporaries with destructors in the awaited expressions: the compiler destroys those twice.
engine::Routine CarProgressManager::PlayUpgrade(CarProgressGuiController& view, int lastFree) {
    // The reference tells whether the view still exists. It has to be tested after every wait
    // before view is touched again.
    const engine::Ref<CarProgressGuiController> bar(&view);
    view.TriggerAnimation();
    while (bar && !bar->GetAnimationTrigger()) co_await engine::NextFrame();
    if (!bar) co_return;
    // Cleared before the next trigger; otherwise the second wait would end at once on the first
    // animation's flag.
    view.animationIsEnd = false;
    view.SetSliderBar(0);
    view.StartCoroutine(view.SetProgressBarText(0, 0));
    view.TriggerAnimation();
    view.SetLastCarImage(lastFree);
    view.SetNextCarImageAndText(lastFree + 1);
    while (bar && !bar->GetAnimationTrigger()) co_await engine::NextFrame();
    if (!bar) co_return;
    view.animationIsEnd = false;
    // Fills in steps of 0.01 and stops at the first step that reaches the target: for 0.375 that
    // is the 38th, near 0.38.
    for (float shown = 0; shown < progressPercent;) {
        shown += kFillStep;
        co_await engine::WaitForSeconds(kFillStepSeconds);
        if (!bar) co_return;
        view.SetSliderBar(shown);
        view.ShowProgressText(shown);
    }
    view.TriggerAnimation();
}

void CarProgressManager::PrepareShowroomSale(int lastFree) const {
    if (!GameManager::IsMainRace() || PlayfieldLevel::Current().index <= kSaleFromLevel ||
        progressPercent <= kSaleFromProgress)
        return;
    const std::string level = std::to_string(lastFree);
    // The sale is prepared once for each unlocked level. The level is stored as text, and "-1"
    // stands for none yet.
    if (engine::Preferences::GetString(kSaleShownKey, "-1") == level) return;
    engine::Preferences::SetString(kSaleShownKey, level);
    if (ShowRoomOffer::ins) ShowRoomOffer::ins->SetPreDetailsToCall();
}

nlohmann::json CarProgressManager::DumpState() const {
    return {{"progressPercent", progressPercent}, {"isProgressComplate", isProgressComplate}};
}
