/*
 * Turns saved or submitted quiz numbers into moods, a wealth tier, a set of character names and
 * gems. The moods live in the single instance that Awake claims; the tier, name and gem rules are
 * static and need no instance. Gems go to DiamondManager, with SaveSystem remembering which
 * questions have paid.
 */
#include "minigames/quiz/RewardManager.h"

#include <array>

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/LogManager.h"
#include "minigames/quiz/QuestManager.h"
#include "minigames/quiz/SaveSystem.h"
#include "session/DiamondManager.h"

namespace {

engine::StaticReset reset([] { RewardManager::instance = nullptr; });

// The lowest money of tiers 5 .. 18; below 5000 is tier 0 and exactly 5000 tier 4.
constexpr std::array<int, 14> kTierFrom = {5001,  11001, 18001, 26001,  35001,  45001,  56001,
                                           68001, 81001, 95001, 110001, 126001, 143001, 161001};

}  // namespace

void RewardManager::Awake() {
    engine::ClaimFirstInstance(instance, this);
}

void RewardManager::OnDestroy() {
    engine::ReleaseInstance(instance, this);
}

// Missing rules, missing rewards and an index outside the value list all read as 0, so callers
// need no checks of their own.
int RewardManager::CharacterMood(int c) {
    const QuestManager* rules = QuestManager::Instance;
    if (!rules || !rules->CharactersRewards || c < 0) return 0;
    const std::vector<int>& values = rules->CharactersRewards->characterValues;
    return c < static_cast<int>(values.size()) ? values[static_cast<size_t>(c)] : 0;
}

void RewardManager::GivingPoint(const std::string& screen) {
    const QuestionSO* question =
        QuestManager::Instance ? QuestManager::Instance->GetCurrentQuestion() : nullptr;
    if (!question || !question->hasCharacterRewards || screen != "Correct") return;
    SelenaMood = CharacterMood(0);
    AnnaMood = CharacterMood(1);
    TinaMood = CharacterMood(2);
}

// Counts the thresholds reached, starting from tier 4. For example, 20000 passes 5001, 11001 and
// 18001 and gives tier 7; 4999 gives 0 and 161001 or more gives 18.
int RewardManager::ChangeSkinBaseOnGold(int money) {
    LogManager::Log("Current reward is : " + std::to_string(money));
    if (money < 5000) return 0;
    if (money == 5000) return 4;
    int tier = 4;
    for (int from : kTierFrom)
        if (money >= from) ++tier;
    return tier;
}

// Pairs characters and values by index and stops at the shorter list. A value equal to the
// threshold is enough, and names already in the set stay there.
void RewardManager::AddCharachters(std::set<std::string>& names, const std::vector<int>& values,
                                   const std::vector<StorySO::characterIcon>& characters) {
    for (size_t i = 0; i < characters.size() && i < values.size(); ++i)
        if (values[i] >= characters[i].characterAppearanceThreshold) names.insert(characters[i].Title);
}

void RewardManager::AddGemReward(int s, int q) {
    if (SaveSystem::HasTakenMiniGameReward(s, q)) return;
    int amount = 0;
    if (q == kFirstGemQuestion) amount = kFirstGems;
    if (q == kSecondGemQuestion) amount = kSecondGems;
    // Questions without gems leave here, before a taken mark is written for them.
    if (amount == 0) return;
    DiamondManager::GiveRewardMiniGame(amount);
    SaveSystem::MarkMiniGameRewardTaken(s, q);
}

// Sets -1 for the three side characters only; BoyMood keeps its value.
void RewardManager::ResetCharactersFlags() {
    SelenaMood = AnnaMood = TinaMood = -1;
}

nlohmann::json RewardManager::DumpState() const {
    return {{"SelenaMood", SelenaMood}, {"AnnaMood", AnnaMood}, {"TinaMood", TinaMood}, {"BoyMood", BoyMood}};
}
