/*
 * Log drops both texts and does not look at IsShowLog.
 */
#include "foundations/HDebug.h"

#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { HDebug::IsShowLog = true; });
}  // namespace

void HDebug::Log(std::string_view, std::string_view) {}
