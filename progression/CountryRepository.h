#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

struct STRUCT_Counrty {
    std::string countryName;
    int countryIndex = 0;
};

// The country table. So far the lookup by flag number; loading the table is not built yet, so
// the table is empty unless filled.
class CountryRepository : public engine::Component {
  public:
    static inline std::vector<STRUCT_Counrty> countries;

    // Flag number n (1-based) is entry n - 1; a number outside the table gives the first entry
    // (an empty entry while the table is empty).
    static STRUCT_Counrty GetCountryByIndex(int n);
};
