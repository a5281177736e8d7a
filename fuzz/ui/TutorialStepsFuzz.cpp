// The tutorial's step table as its loader reads it.
#include <cstddef>
#include <cstdint>

#include "support/FuzzWorld.h"
#include "ui/TutorialRepository.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)TutorialRepository::ReadSteps(fuzz::Text(data, size));
    return 0;
}
