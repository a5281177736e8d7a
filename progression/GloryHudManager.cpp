#include "progression/GloryHudManager.h"

#include "progression/QuestRepository.h"
#include "progression/STRUCT_quest.h"

// The ladder is walked from top 0 up to the goal; each threshold passed is a medal not yet won.
// A goal off the ladder (a damaged save) counts no medal rather than a negative number.
int GloryHudManager::CollectedFor(int goal) {
    const std::optional<int> position = GloryRanking::Position(goal);
    if (!position) return 0;
    return static_cast<int>(GloryCollectedRepositories::kMedals) - *position;
}

void GloryHudManager::OnEnable() {
    Refresh();
}

void GloryHudManager::Refresh() {
    const int goal = QuestRepository::ins ? QuestRepository::ins->GetGloryQuest()
                                          : static_cast<int>(ENUM_gloryRanking::i_5000);
    collected = CollectedFor(goal);
    if (collectedText) collectedText->text = CollectedText(collected);
    for (size_t k = 0; k < medals.size(); ++k) {
        engine::Image* medal = medals[k].get();
        if (!medal) continue;
        medal->SetSprite(GloryCollectedRepositories::GetGloryImageByIndex(static_cast<int>(10 - k)));
        medal->color = static_cast<int>(k) < collected ? engine::Color::White() : kGreyed;
    }
}

nlohmann::json GloryHudManager::DumpState() const {
    nlohmann::json inColour = nlohmann::json::array();
    for (const auto& medal : medals) inColour.push_back(medal && medal->color.r == 1.0f);
    return {{"collectedText", collectedText ? collectedText->text : std::string()},
            {"collected", collected},
            {"medalsInColour", inColour}};
}
