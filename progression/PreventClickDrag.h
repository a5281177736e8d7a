#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

// A nested scroll area that takes drags and does nothing with them, so the list under it stays put.
class PreventClickDrag : public engine::Component,
                         public engine::IBeginDragHandler,
                         public engine::IDragHandler,
                         public engine::IEndDragHandler {
  public:
    void OnBeginDrag(engine::PointerEventData&) override {}
    void OnDrag(engine::PointerEventData&) override {}
    void OnEndDrag(engine::PointerEventData&) override {}
};
