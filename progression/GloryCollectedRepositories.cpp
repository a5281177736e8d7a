/*
 * Chooses a medal picture for a ladder value or for a list index. Both lookups turn their argument
 * into a position in the same array, which comes from the live instance or, without one, from the
 * default names.
 */
#include "progression/GloryCollectedRepositories.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { GloryCollectedRepositories::ins = nullptr; });
}  // namespace

void GloryCollectedRepositories::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void GloryCollectedRepositories::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

std::array<std::string, GloryCollectedRepositories::kMedals> GloryCollectedRepositories::DefaultImages() {
    // The sprite table numbers the medals by ladder place: GloryMedal_1 is top 1, _10 top 5000.
    std::array<std::string, kMedals> images;
    // Names run backwards: position 0 holds GloryMedal_10 and position 9 GloryMedal_1.
    for (size_t k = 0; k < kMedals; ++k) images[k] = "GloryMedal_" + std::to_string(kMedals - k);
    return images;
}

// Callers outside a scene (a page built by a test) still get the shipped medals.
const std::array<std::string, GloryCollectedRepositories::kMedals>& GloryCollectedRepositories::Images() {
    static const std::array<std::string, kMedals> shipped = DefaultImages();
    return ins ? ins->gloryImage : shipped;
}

// The best place has the highest position: 1 gives 9 and so GloryMedal_1, 10 gives 5 and
// GloryMedal_5. A value outside the list, such as 4, gets position 0.
size_t GloryCollectedRepositories::ImagePosition(int value) {
    switch (value) {
        case 1:
            return 9;
        case 2:
            return 8;
        case 3:
            return 7;
        case 5:
            return 6;
        case 10:
            return 5;
        case 50:
            return 4;
        case 100:
            return 3;
        case 500:
            return 2;
        case 1000:
            return 1;
        default:
            return 0;
    }
}

std::string GloryCollectedRepositories::GetGloryImage(int value) {
    return Images()[ImagePosition(value)];
}

std::string GloryCollectedRepositories::GetGloryImageByIndex(int i) {
    // Index 1 maps to position 9 and index 9 to position 1; others, including 0 and 10, share
    // position 0, which keeps the subtraction in range.
    const bool listed = i >= 1 && i <= 9;
    return Images()[listed ? static_cast<size_t>(10 - i) : 0];
}
