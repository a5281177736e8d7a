/*
 * Fills the row's widgets from strings and skips any widget that is not set; an empty level text
 * blanks its label.
 */
#include "session/PopupItemController.h"

void PopupItemController::SetItemUi(const std::string& levelText, const std::string& infoText,
                                    const std::string& iconSprite) {
    if (icon && !iconSprite.empty()) icon->SetSprite(iconSprite);
    if (info && !infoText.empty()) info->text = infoText;
    if (level) level->text = levelText;
}
