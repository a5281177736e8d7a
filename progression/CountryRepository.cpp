#include "progression/CountryRepository.h"

#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { CountryRepository::countries.clear(); });
}  // namespace

STRUCT_Counrty CountryRepository::GetCountryByIndex(int n) {
    if (countries.empty()) return {};
    if (n >= 1 && n <= static_cast<int>(countries.size())) return countries[static_cast<size_t>(n - 1)];
    return countries.front();
}
