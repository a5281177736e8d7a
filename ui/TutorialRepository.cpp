/*
 * Loads the tutorial's step table from a text resource and serves its rows by id. The first
 * instance to awake calls LoadSteps, which replaces the whole table. Reading is all or nothing:
 * one bad row empties the table, as does a missing resource, and lookups then find nothing.
 */
#include "ui/TutorialRepository.h"

#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.h"
#include "engine/core/Resources.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/LogManager.h"

namespace {
engine::StaticReset reset([] { TutorialRepository::Instance = nullptr; });

bool ReadList(const nlohmann::json& wrapped, TutorialStepList& list, std::string& error) {
    const nlohmann::json& rows = wrapped.at("steps");
    if (!rows.is_array()) {
        error = "the tutorial steps are not a JSON array";
        return false;
    }
    // The row is added before it is filled, so a failure leaves a partial one in the list;
    // ReadSteps then drops the whole list.
    for (const nlohmann::json& row : rows)
        if (!TutorialStep::FromJson(row, list.steps.emplace_back(), error)) return false;
    return true;
}
}  // namespace

void TutorialRepository::Awake() {
    if (!engine::ClaimFirstInstance(Instance, this)) return;
    LoadSteps();
}

void TutorialRepository::OnDestroy() {
    engine::ReleaseInstance(Instance, this);
}

void TutorialRepository::LoadSteps() {
    const std::optional<std::string> text = engine::Resources::LoadText(kStepsResource);
    if (!text) {
        LogManager::Error("Tutorial steps JSON not found at Resources/Tutorial/tutorial_steps.json");
        steps.clear();
        return;
    }
    steps = ReadSteps(*text);
}

std::map<int, TutorialStep> TutorialRepository::ReadSteps(std::string_view json) {
    // The array becomes a member of an object, where ReadList looks for it: [{"id":1}] turns into
    // {"steps":[{"id":1}]}.
    const std::string wrapped = "{\"steps\":" + std::string(json) + "}";
    const std::optional<nlohmann::json> parsed =
        engine::BoundedJson::Parse(wrapped, "The tutorial steps", engine::BoundedJson::kTable);
    TutorialStepList list;
    // Stands when parsing fails, because ReadList, which reports its own errors, is then not run.
    std::string error = "the tutorial steps are not valid JSON";
    if (!parsed || !ReadList(*parsed, list, error)) {
        LogManager::Error(error);
        return {};
    }
    std::map<int, TutorialStep> byId;
    for (TutorialStep& step : list.steps) byId.insert_or_assign(step.id, std::move(step));
    return byId;
}

std::optional<TutorialStep> TutorialRepository::GetStep(int id) const {
    const auto it = steps.find(id);
    if (it == steps.end()) return std::nullopt;
    return it->second;
}

std::vector<TutorialStep> TutorialRepository::GetAllSteps() const {
    std::vector<TutorialStep> all;
    all.reserve(steps.size());
    // The map is sorted by id, so rows read as 3, 1, 2 come out as 1, 2, 3, whatever their nextId
    // links say.
    for (const auto& [id, step] : steps) all.push_back(step);
    return all;
}
