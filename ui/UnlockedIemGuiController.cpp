#include "ui/UnlockedIemGuiController.h"

void UnlockedIemGuiController::SetGuiItem(int /*id*/) {}
