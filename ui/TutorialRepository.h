#pragma once

#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "ui/TutorialStep.h"

// The tutorial's step table, loaded from "Tutorial/tutorial_steps" on creation.
class TutorialRepository : public engine::Component {
  public:
    static constexpr std::string_view kStepsResource = "Tutorial/tutorial_steps";

    static inline TutorialRepository* Instance = nullptr;

    std::map<int, TutorialStep> steps;

    void LoadSteps();
    // Reads a bare JSON array of steps; a later step with the same id replaces the earlier one.
    // Text that is not such an array gives no steps (and an error line).
    static std::map<int, TutorialStep> ReadSteps(std::string_view json);

    std::optional<TutorialStep> GetStep(int id) const;
    std::vector<TutorialStep> GetAllSteps() const;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
