/*
 * Dresses the correct panel's mood bubbles, reports what the menu and panels show, and plays the
 * intro demo's figures. The demo has its own set in demoCharDict, apart from the charDict figures.
 * InstanciatedDemoCharacters has to fill that map first, since ShowCharacters passes over titles
 * it lacks, and ResetAllCharactersOnLiveDemo hides them again. ShowCharacters places the figures,
 * waits for those that walk in, then shows the speech box and sets CanTouch. The two dumps only
 * read state.
 */
#include <string>

#include <algorithm>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundations/LogManager.h"
#include "minigames/quiz/AnimationManager.h"
#include "minigames/quiz/QuestManager.h"
#include "minigames/quiz/QuizFigureLook.h"
#include "minigames/quiz/UIManager.h"

namespace {
// Distance on x at which a demo figure starts, to the left or right by its placement index.
constexpr float kDemoAway = 3000;
constexpr double kDemoWalk = 0.3;
// Seconds added per placement index, so walkers set off in turn: index 0 at once, index 2 after
// 0.4 s.
constexpr double kDemoStep = 0.2;
}  // namespace

// Turns speech box c into a wordless mood bubble. Icons are found by a built name: c = 1 with
// "Love" gives "secondCorrectScenarioLoveIcon". An index outside 0 to 2, or an unset box, changes
// nothing.
void UIManager::SetupIconsCorrect(int c, bool love, bool angry, engine::Vector2 pos, bool flip) {
    if (c < 0 || c >= 3 || !correctScenarios[c]) return;
    engine::GameObject* box = correctScenarios[c].get();
    const std::string prefix = kCorrectBoxes[c];
    for (const char* emotion : kEmotions) {
        auto icon = emotionIcons.find(prefix + emotion + "Icon");
        if (icon == emotionIcons.end() || !icon->second) continue;
        const std::string name = emotion;
        // Set for each emotion, not just the wanted ones, so an icon left on by an earlier call
        // goes off.
        icon->second->SetActive((love && name == "Love") || (angry && name == "Angry"));
    }
    // Without a mood the icons have been cleared, but the box keeps its visibility, place and
    // text.
    if (!love && !angry) return;
    box->SetActive(true);
    if (engine::GameObject* text = box->FindChild("Text")) text->SetActive(false);
    box->transform().SetLocalPosition({pos.x, pos.y, 0});
    FlipHierarchy(*box, flip);
}

// Looks figures up by title at the time of the dump, so a missing one reads as not shown and
// wearing nothing instead of failing.
nlohmann::json UIManager::DumpMenu() const {
    auto worn = [](const engine::GameObject* figure) {
        const QuizFigureLook* look = figure ? figure->GetComponent<QuizFigureLook>() : nullptr;
        return look ? look->Worn() : std::string();
    };
    nlohmann::json girls = nlohmann::json::array();
    for (const ShownGirl& girl : shownGirls) {
        const engine::GameObject* figure = Figure(girl.title);
        // "rest" is the position kept in the ShownGirl record, not the figure's live one, so it
        // does not change during a slide.
        girls.push_back({{"title", girl.title},
                         {"place", girl.place},
                         {"rest", {girl.rest.x, girl.rest.y}},
                         {"shown", figure && figure->activeSelf()}});
    }
    const engine::GameObject* hero = BoyCharacter ? Figure(CastTitle(*BoyCharacter)) : nullptr;
    // The effect figure is the one named by the last placement record; back() on an empty list is
    // undefined, hence the check.
    const engine::GameObject* effect = mainBackgroundData.Characters.empty()
                                           ? nullptr
                                           : Figure(CastTitle(mainBackgroundData.Characters.back()));
    return {
        {"background", backgroundIndex},
        {"backgroundPicture", mainBackgroundPanelBackgroundImage && mainBackgroundPanelBackgroundImage->sprite
                                  ? mainBackgroundPanelBackgroundImage->sprite->name
                                  : ""},
        {"LevelComplete", LevelComplete},
        {"startReward", startReward},
        {"heroTier", heroTier},
        {"heroSkin", BoyCharacter ? BoyCharacter->QuestionAnimation.Body : ""},
        {"heroWears", worn(hero)},
        {"effectsPlayed", effectsPlayed},
        {"effectShown", effect && effect->activeSelf()},
        {"playEffect", playEffect},
        {"sideCharacters", girls},
        {"hand", HandObject && HandObject->activeSelf()}};
}

// Lists visible figures in title order, the order of the map's keys. Demo figures are not in
// charDict and do not appear.
nlohmann::json UIManager::DumpFigures() const {
    nlohmann::json figures = nlohmann::json::array();
    for (const auto& [title, figure] : charDict) {
        if (!figure || !figure->activeSelf()) continue;
        // A placed figure hangs under an anchor and the anchor under its panel, so two steps up
        // give both names.
        const engine::GameObject* place = figure->parent();
        const engine::GameObject* panel = place ? place->parent() : nullptr;
        const auto* rect = figure->GetComponent<engine::RectTransform>();
        auto* skeleton = figure->GetComponentInChildren<engine::SkeletonAnimation>(true);
        const auto track = skeleton ? skeleton->state().GetCurrent(0) : nullptr;
        const QuizFigureLook* look = figure->GetComponent<QuizFigureLook>();
        figures.push_back({{"title", title},
                           {"panel", panel ? panel->name() : ""},
                           {"place", place ? place->name() : ""},
                           {"x", rect ? rect->anchoredPosition().x : 0},
                           {"y", rect ? rect->anchoredPosition().y : 0},
                           {"scale", figure->transform().localScale().x},
                           {"animation", track ? track->animation : ""},
                           {"wears", look ? look->Worn() : ""}});
    }
    return figures;
}

// Makes one hidden figure per cast title. Titles already in the map are skipped, so calling again
// adds only new ones, and an entry whose template tag has no prefab gets no figure.
void UIManager::InstanciatedDemoCharacters(engine::GameObject& parent) {
    if (!QuestManager::Instance) return;
    for (const CharactersSO::characterData& entry : QuestManager::Instance->cast.characters) {
        auto prefab = figurePrefabs.find(entry.Prefab);
        if (prefab == figurePrefabs.end() || demoCharDict.count(entry.Title)) continue;
        engine::GameObject* made = engine::GameObject::Instantiate(prefab->second, &parent);
        made->SetName(entry.Title);
        made->SetActive(false);
        demoCharDict[entry.Title] = made;
    }
}

// Hides every demo figure except the one titled name and moves it under parent. A name that
// matches no title clears them all.
void UIManager::ResetAllCharactersOnLiveDemo(engine::GameObject& parent, const std::string& name) {
    for (auto& [title, figure] : demoCharDict) {
        if (!figure || title == name) continue;
        figure->SetActive(false);
        figure->SetParent(&parent, false);
    }
}

// The parameters are taken by value because the routine outlives the call that starts it; the
// copies stay in its frame across the wait.
engine::Routine UIManager::ShowCharacters(std::vector<QuestionSO::CharactersData> characters,
                                          std::vector<engine::Ref<engine::RectTransform>> placements,
                                          std::string panel, bool fromShowAnimateDemo,
                                          engine::Ref<engine::GameObject> scenarioBox) {
    IsLiveDemo = true;
    // An empty list ends the routine with the box untouched and CanTouch as it was.
    if (characters.empty()) {
        LogManager::Log("Here Gets Return1");
        co_return;
    }
    AnimationManager* animation = AnimationManager::instance;
    // Seconds until the last walker arrives; -1 means nobody walks and the wait is skipped.
    double longest = -1;
    for (const QuestionSO::CharactersData& entry : characters) {
        auto found = demoCharDict.find(CastTitle(entry));
        if (found == demoCharDict.end() || !found->second) continue;
        engine::GameObject* go = found->second.get();
        auto& rect = engine::RectTransform::Require(*go);
        // A figure already on show that should stay keeps its anchor, scale and position; it only
        // gets its new animation and, if asked, its exit.
        if (go->activeSelf() && entry.ShouldStayInScreen) {
            if (!entry.IsImage && animation)
                StartCoroutine(animation->PlayAndSetupCharacters(entry, go, panel));
            if (entry.ShouldExitScreen && animation) animation->ExitFromScreen(rect, 0.1, entry, 0.2);
            continue;
        }
        const int place = entry.placementIndex;
        // An index with no anchor leaves the figure under its present parent.
        if (place >= 0 && place < static_cast<int>(placements.size()) && placements[place])
            go->SetParent(&placements[place]->gameObject(), false);
        go->transform().SetLocalScale({entry.Scale.x, entry.Scale.y, 0});
        // Indices 0 and 1 start from the left, higher ones from the right.
        rect.SetAnchoredPosition({place < 2 ? -kDemoAway : kDemoAway, entry.offset.y});
        go->SetActive(true);
        if (!entry.ShouldStayInScreen && !fromShowAnimateDemo) {
            engine::RectTransform* r = &rect;
            const double delay = place * kDemoStep;
            engine::Tweens::To<float>([r] { return r->anchoredPosition().x; },
                                      [r](float x) {
                                          // Only x is driven; y is read back on each step, so a
                                          // change made to it meanwhile survives.
                                          r->SetAnchoredPosition({x, r->anchoredPosition().y});
                                      },
                                      entry.offset.x, kDemoWalk)
                ->SetEase(engine::Ease::OutCubic)
                .SetDelay(delay)
                .SetTarget(go);
            // Index 2 arrives at 0.4 + 0.3 = 0.7 s; the largest such time decides the wait.
            longest = std::max(longest, delay + kDemoWalk);
        }
        if (entry.ShouldExitScreen && animation) animation->ExitFromScreen(rect, 0.1, entry, 0.2);
        if (!entry.IsImage && animation) StartCoroutine(animation->PlayAndSetupCharacters(entry, go, panel));
    }
    if (longest >= 0) co_await engine::WaitForSeconds(longest);
    // The box and the taps come after the wait, so a tap cannot advance the demo while figures are
    // still walking in.
    if (scenarioBox) scenarioBox->SetActive(true);
    CanTouch = true;
}
