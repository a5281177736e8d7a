#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

// The timed offers: the limited-time offer's handler and its page, and the big-sale window.
void BuildOffers(engine::GameObject& canvasRoot);

// The prize row of the offer pages (a bundle item's picture and line), the column that stacks
// them (`height` tall, its top `top` below the panel's), and the pictures and lines of the bundle
// types 0 to 6 that the limited-time and one-time offers share.
void OfferPrizeRow(engine::GameObject& row);
engine::GameObject* OfferPrizeColumn(engine::GameObject* panel, float top, float height);
std::vector<std::string> OfferPrizeSprites();
std::vector<std::string> OfferPrizeDescriptions();
