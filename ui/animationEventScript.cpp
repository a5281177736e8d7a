/*
 * CheckAtstart has to run before ActiveObject, which shows only what the earlier call remembered
 * in activeOne.
 */
#include "ui/animationEventScript.h"

void animationEventScript::CheckAtstart() {
    for (const engine::Ref<engine::GameObject>& object : obj) {
        if (!object) continue;
        // Must be tested before hiding. If several objects are visible the last wins; if none is,
        // activeOne keeps its earlier value.
        if (object->activeInHierarchy()) activeOne = object;
        object->SetActive(false);
    }
}

void animationEventScript::ActiveObject() {
    if (activeOne) activeOne->SetActive(true);
}
