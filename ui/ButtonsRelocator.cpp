/*
 * Converts the interface anchor's screen position to a world position and moves the trash object
 * there. The main camera must exist when OptimaizeButton is called; otherwise the object stays
 * put.
 */
#include "ui/ButtonsRelocator.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/world/Camera.h"

namespace {
engine::StaticReset reset([] { ButtonsRelocator::ins = nullptr; });
}  // namespace

void ButtonsRelocator::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void ButtonsRelocator::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void ButtonsRelocator::OptimaizeButton() {
    const engine::Camera* camera = engine::Camera::main();
    if (!trash || !trashPosition || !camera) return;
    engine::Vector3 at = camera->ScreenToWorldPoint(trashPosition->transform().position());
    // The conversion may carry a depth, and the object belongs on the z = 0 plane.
    at.z = 0;
    trash->transform().SetPosition(at);
}
