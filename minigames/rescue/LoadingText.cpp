/*
 * Steps the Text on its own object through four strings in an endless coroutine, which OnDisable
 * stops so that enabling again starts one fresh cycle from plain "LOADING".
 */
#include "minigames/rescue/LoadingText.h"

#include "engine/ui/Text.h"

void LoadingText::OnEnable() {
    _cycle = StartCoroutine(Cycle());
}

void LoadingText::OnDisable() {
    if (_cycle) StopCoroutine(_cycle);
    _cycle = {};
}

engine::Routine LoadingText::Cycle() {
    static const char* const kSteps[] = {"LOADING", "LOADING.", "LOADING..", "LOADING..."};
    for (int step = 0;; step = (step + 1) % 4) {
        if (auto* text = gameObject().GetComponent<engine::Text>()) text->text = kSteps[step];
        co_await engine::WaitForSeconds(kStepSeconds);
    }
}
