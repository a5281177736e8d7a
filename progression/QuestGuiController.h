#pragma once

#include <vector>

#include "engine/core/Component.h"

// The quest window's lists. So far the glory items that achievement prizes append.
class QuestGuiController : public engine::Component {
  public:
    static inline QuestGuiController* ins = nullptr;

    std::vector<int> gloryItems;

    void FillGloryQuestItems(int gloryQuest) { gloryItems.push_back(gloryQuest); }

  protected:
    void Awake() override;
    void OnDestroy() override;
};
