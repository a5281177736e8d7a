#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/StateDump.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/GloryCollectedRepositories.h"

// The career page's glory tab: how many of the ten rank medals the glory quest has won, the won
// ones in colour and the others greyed. Read afresh each time the tab shows.
class GloryHudManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr engine::Color kGreyed{0.3f, 0.3f, 0.3f, 0.55f};

    engine::Ref<engine::Text> collectedText;
    // The medal pictures in the repository's order (top 5000 first).
    std::array<engine::Ref<engine::Image>, GloryCollectedRepositories::kMedals> medals;
    int collected = 0;

    // The medals won while the next glory goal is `goal` (a glory threshold), and the text.
    static int CollectedFor(int goal);
    static std::string CollectedText(int count) { return "Collected: " + std::to_string(count) + "/10"; }
    void Refresh();

    std::string StateName() const override { return "GloryHudManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void OnEnable() override;
};
