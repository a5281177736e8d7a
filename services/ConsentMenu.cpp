#include "services/ConsentMenu.h"

#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { ConsentMenu::staticMenu = {}; });
}  // namespace
