/*
 * Relates interface objects to their surroundings: a sorting order based on the root canvas, and a
 * world point based on the screen rectangle.
 */
#include "minigames/rescue/UiPoint.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"

int OrderFromRootCanvas(const engine::GameObject& object, int order) {
    // The search starts at the parent, so a canvas on the object itself is not the starting point.
    // Without a root the base is 0.
    const engine::GameObject* parent = object.parent();
    engine::Canvas* root = parent ? engine::Canvas::RootOf(*parent) : nullptr;
    return (root ? root->sortingOrder : 0) + order;
}

engine::Vector3 WorldPointOfUi(const engine::GameObject& object) {
    const auto* rect = object.GetComponent<engine::RectTransform>();
    engine::Camera* camera = engine::Camera::main();
    if (!rect || !camera) return object.transform().position();
    const engine::Vector2 centre = rect->screenRect().center();
    const engine::Vector3 world = camera->ScreenToWorldPoint({centre.x, centre.y, 0});
    return {world.x, world.y, 0};
}
