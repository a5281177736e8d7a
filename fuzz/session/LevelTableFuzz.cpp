// The level table as its loader reads it, then every lookup the game makes: the rows, the
// derived levels past the table and the diamond milestones.
#include <cstddef>
#include <cstdint>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "session/LevelRepository.h"
#include "support/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzWorld::Get().BeginInput();
    fuzz::FuzzWorld::Get().ServeResource("Jsons/REPO_levels", fuzz::Text(data, size));
    engine::Runtime runtime;
    engine::GameObject::Create("Levels")->AddComponent<LevelRepository>();
    const LevelRepository& table = *LevelRepository::ins;
    const int rows = static_cast<int>(table.levels.size());
    for (int level = 1; level <= rows + 3; ++level) {
        try {
            (void)table.GetLevelByIndex(level);
        } catch (const std::exception&) {
            // An empty table has no level to give; the loaders report it.
        }
        (void)table.GetDiamondLevelByIndex(level);
    }
    return 0;
}
