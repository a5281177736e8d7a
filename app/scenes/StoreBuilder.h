#pragma once

namespace engine {
class GameObject;
}  // namespace engine

// The start scene's purchase services, kept across loads: the store selector, whose Google Play
// object carries the purchase manager, and the membership.
void AddPurchaseServices(engine::GameObject& keptRoot);
// The stand-in store's sheet over everything, kept across loads: the product's title and price
// with Buy and Cancel while a purchase waits for the buyer.
void BuildStoreSheet();
// The main scene's purchase pages and grant owners: the membership page in the MemberWindow, the
// power-up shop's earning grant and the showroom's vehicle grant.
void BuildPurchasePages(engine::GameObject& canvasRoot);
