#include "minigames/rescue/SpineCharacter.h"

#include <stdexcept>

void SpineCharacter::SetAnimation(SpineCharacterState characterState, MiniGameType gameType) {
    const int type = static_cast<int>(gameType);
    if (type < 0 || type > 3) throw std::out_of_range("gameType");
    state = characterState;
}
