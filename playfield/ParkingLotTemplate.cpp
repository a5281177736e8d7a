/*
 * Makes a prefab out of a table row: a function that fills an empty lot object with slot children
 * when it is run. Ordinary and VIP slots share the marking and trigger code, and differ in colour,
 * label, controller and number plate. Slot positions are local to the lot, so the lot can be
 * placed anywhere without changing the row.
 */
#include "playfield/ParkingLotTemplate.h"

#include <string>

#include "engine/world/BoxCollider2D.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/WorldText.h"
#include "playfield/SingleParkLotController.h"
#include "playfield/VipParkLotController.h"

namespace {

constexpr float kPixelsPerUnit = 100;
constexpr engine::Color kSlotColor{0.32f, 0.34f, 0.38f, 1};
constexpr engine::Color kVipColor{0.78f, 0.62f, 0.16f, 1};
constexpr engine::Color kPlateColor{0.92f, 0.92f, 0.88f, 1};

// Sizes come in world units and are stored in pixels, with the same scale passed along: a 1.1 by
// 0.9 slot becomes 110 by 90 pixels at 100 per unit.
engine::SpriteRef Placeholder(std::string name, engine::Vector2 sizeUnits, engine::Color color,
                              std::string label = "") {
    return {std::move(name), sizeUnits * kPixelsPerUnit, color, std::move(label), kPixelsPerUnit};
}

void AddMarking(engine::GameObject& slot, engine::SpriteRef sprite) {
    auto* marking = slot.AddComponent<engine::SpriteRenderer>();
    marking->sprite = std::move(sprite);
    // The three layers of a slot are ordered by number: marking 0, plate highlight 1, plate text
    // 2.
    marking->sortingOrder = 0;
    auto* area = slot.AddComponent<engine::BoxCollider2D>();
    area->size = {ParkingLotTemplate::kSlotWidth, ParkingLotTemplate::kSlotHeight};
    area->isTrigger = true;
}

// The text object must be created before the highlight, because creation order gives them their
// child numbers. The highlight is 0.2 high and centred at -0.33, so it spans -0.43 to -0.23 and
// stays inside the slot, whose lower edge is at -0.45.
engine::WorldText* AddPlate(engine::GameObject& slot) {
    engine::GameObject* plate = engine::GameObject::Create("plateNumber", &slot);
    plate->transform().SetLocalPosition({0, -0.33f, -0.01f});
    auto* text = plate->AddComponent<engine::WorldText>();
    text->text = "-";
    text->size = 0.2f;
    text->color = engine::Color::Black();
    text->sortingOrder = 2;
    engine::GameObject* big = engine::GameObject::Create("bigPlate", &slot);
    big->transform().SetLocalPosition({0, -0.33f, 0});
    auto* highlight = big->AddComponent<engine::SpriteRenderer>();
    highlight->sprite = Placeholder("bigPlate", {0.42f, 0.2f}, kPlateColor);
    highlight->sortingOrder = 1;
    return text;
}

}  // namespace

engine::Prefab ParkingLotTemplate::Of(const STRUCT_parkingLot& row) {
    // The row is captured by value, so the prefab can still be run after the caller's row has
    // gone.
    return [row](engine::GameObject& lot) {
        lot.SetName("ParkingLot" + std::to_string(row.level));
        for (const auto& slot : row.slots) BuildSlot(lot, slot);
        for (const auto& vip : row.vipSlots) BuildVipSlot(lot, vip);
    };
}

void ParkingLotTemplate::BuildSlot(engine::GameObject& lot, const STRUCT_parkingLot::Slot& slot) {
    engine::GameObject* object = engine::GameObject::Create("Slot" + std::to_string(slot.index), &lot);
    object->SetTag("parkingLot");
    object->transform().SetLocalPosition({slot.x, slot.y, 0});
    AddMarking(*object, Placeholder("parkingSlot", {kSlotWidth, kSlotHeight}, kSlotColor));
    auto* controller = object->AddComponent<SingleParkLotController>();
    controller->index = slot.index;
    // The controller keeps the text component, not the plate object, so it can change the number
    // without searching the children.
    controller->plateNumber = AddPlate(*object);
}

// A VIP slot gets no number plate, so code that handles objects tagged "parkingLot" can't count on
// plate children being there.
void ParkingLotTemplate::BuildVipSlot(engine::GameObject& lot, const STRUCT_parkingLot::VipSlot& vip) {
    engine::GameObject* object = engine::GameObject::Create("VipSlot" + std::to_string(vip.indext), &lot);
    object->SetTag("parkingLot");
    object->transform().SetLocalPosition({vip.x, vip.y, 0});
    AddMarking(*object, Placeholder("vipSlot", {kSlotWidth, kSlotHeight}, kVipColor, "VIP"));
    object->AddComponent<VipParkLotController>()->indext = vip.indext;
}
