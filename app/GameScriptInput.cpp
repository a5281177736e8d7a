/*
 * Plays script commands as clicks, typed text and pointer gestures. For taps and object-to-object
 * drags, the route depends on whether the objects found have a RectTransform: those go by screen
 * position or through the event system, the others to WorldGestures by path. Callers get no result
 * back; a tap, typing or object drag that fails shows only as a warning in the log.
 */
#include "app/GameScriptInput.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/WorldGestures.h"

namespace {
// Indexed by the numeric value of ClickResult in Tap, so the texts must stay in the order of that
// enum, and a value added there needs a text here or the lookup runs past the array.
constexpr const char* kClickResults[] = {"clicked", "inactive", "no event system", "no handler",
                                         "not hit", "blocked",  "not interactable"};
}

void GameScriptInput::Tap(const std::string& objectPath) {
    engine::GameObject* target = engine::GameObject::Find(objectPath);
    if (target && target->GetComponent<engine::RectTransform>()) {
        auto result = engine::EventSystem::SimulateClick(target);
        if (result == engine::ClickResult::Clicked) return;
        std::string why = kClickResults[static_cast<int>(result)];
        if (result == engine::ClickResult::Blocked) {
            // What lies over the control, so a script's author sees what to close first.
            auto* rect = target->GetComponent<engine::RectTransform>();
            auto hits = engine::EventSystem::Raycast(rect->screenRect().center());
            if (!hits.empty()) why += " by '" + hits.front().gameObject->Path() + "'";
        }
        // A control that refuses the click is not tried again as a world object.
        engine::Debug::LogWarning("script: tap on '" + objectPath + "' was not a click: " + why);
        return;
    }
    if (!engine::WorldGestures::Tap(objectPath))
        engine::Debug::LogWarning("script: no object to tap at '" + objectPath + "'");
}

// Taps first so that the field can take the focus, then types only if the focused field sits on
// the very object at the path. Without that test, a blocked tap would send the text into whichever
// field had the focus before.
void GameScriptInput::Type(const std::string& objectPath, const std::string& text) {
    Tap(objectPath);
    engine::InputField* field = engine::InputField::Focused();
    engine::GameObject* target = engine::GameObject::Find(objectPath);
    if (!field || !target || &field->gameObject() != target) {
        engine::Debug::LogWarning("script: '" + objectPath + "' takes no typing");
        return;
    }
    field->AppendText(text);
}

void GameScriptInput::Drag(const std::string& objectPath, engine::Vector2 toWorld) {
    // A script gives only x and y, so the drag ends at z = 0.
    if (!engine::WorldGestures::Drag(objectPath, {toWorld.x, toWorld.y, 0}))
        engine::Debug::LogWarning("script: cannot drag '" + objectPath + "'");
}

void GameScriptInput::Drag(const std::string& objectPath, const std::string& targetPath) {
    // Between two interface objects: from the centre of one on screen to the centre of the other.
    engine::GameObject* from = engine::GameObject::Find(objectPath);
    engine::GameObject* to = engine::GameObject::Find(targetPath);
    auto* fromRect = from ? from->GetComponent<engine::RectTransform>() : nullptr;
    auto* toRect = to ? to->GetComponent<engine::RectTransform>() : nullptr;
    // Both ends must be interface objects; a mixed pair goes to DragTo by path.
    if (fromRect && toRect) {
        engine::WorldGestures::DragOnScreen(fromRect->screenRect().center(), toRect->screenRect().center());
        return;
    }
    if (!engine::WorldGestures::DragTo(objectPath, targetPath))
        engine::Debug::LogWarning("script: cannot drag '" + objectPath + "' to '" + targetPath + "'");
}

void GameScriptInput::Swipe(engine::Vector2 fromScreen, engine::Vector2 toScreen) {
    engine::WorldGestures::DragOnScreen(fromScreen, toScreen);
}
