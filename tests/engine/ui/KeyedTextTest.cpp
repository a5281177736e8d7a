#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/KeyedText.h"
#include "engine/ui/Text.h"

namespace {

// A countdown shown through KeyedText must read, after every step, what setting it from the key
// each frame would show, however the key, the text and its target change in between.
TEST(KeyedText, ReadsAsIfSetEveryFrame) {
    uitest::UiWorld ui;
    engine::Text* first = uitest::UiWorld::Box("First", &ui.root->gameObject(), {0, 0, 100, 40})
                              ->gameObject()
                              .AddComponent<engine::Text>();
    engine::Text* second = uitest::UiWorld::Box("Second", &ui.root->gameObject(), {0, 50, 100, 40})
                               ->gameObject()
                               .AddComponent<engine::Text>();
    struct Step {
        const char* what;
        engine::Text* target;
        int key;
        const char* writtenBefore;  // another writer's words, or null
        const char* reads;
        int built;  // times the words were built so far
    };
    const std::vector<Step> steps = {
        {"first set", first, 9, nullptr, "9 s", 1},
        {"same key: nothing built", first, 9, nullptr, "9 s", 1},
        {"new key", first, 8, nullptr, "8 s", 2},
        {"someone else wrote the text", first, 8, "Claim", "8 s", 3},
        {"another text with the same key", second, 8, nullptr, "8 s", 4},
        {"back to the first, still right", first, 8, nullptr, "8 s", 4},
        {"the first emptied meanwhile", first, 8, "", "8 s", 5},
        {"no text: nothing built", nullptr, 7, nullptr, nullptr, 5},
        {"the key after a gap", first, 7, nullptr, "7 s", 6},
    };
    engine::KeyedText<int> shown;
    int built = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.writtenBefore) s.target->text = s.writtenBefore;
        shown.Set(s.target, s.key, [&built, key = s.key] {
            ++built;
            return std::to_string(key) + " s";
        });
        if (s.target) {
            EXPECT_EQ(s.target->text, s.reads);
        }
        EXPECT_EQ(built, s.built);
    }
}

}  // namespace
