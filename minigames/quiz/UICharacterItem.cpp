/*
 * Fills in name and picture, keeping the picture's proportions; progress text and bar are
 * untouched here.
 */
#include "minigames/quiz/UICharacterItem.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void UICharacterItem::setData(const std::string& name, const std::string& sprite) {
    if (Title) Title->text = name;
    if (!image) return;
    image->SetSprite(sprite);
    image->preserveAspect = true;
}
