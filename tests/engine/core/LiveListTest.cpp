#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/LiveList.h"

namespace {

struct Item {
    uint64_t order;
    std::string name;
};

// A pass calls the members made before its bound, in order of making, as a walk over every item
// would: one that joins further on during the pass gets its turn, one that joins behind it or
// leaves before its turn does not.
TEST(LiveList, APassCallsTheMembersAsAWalkOverEveryItemWould) {
    struct Case {
        const char* change;
        // Run when "b" (order 2) is called; "a" 1, "c" 3, "e" 5 are members, "d" 4 and "z" 0 are not.
        std::function<void(engine::LiveList<Item>&, Item& z, Item& c, Item& d)> apply;
        std::vector<std::string> first, second;
    };
    const Case cases[] = {
        {"nothing", [](auto&, Item&, Item&, Item&) {}, {"a", "b", "c", "e"}, {"a", "b", "c", "e"}},
        {"one joins further on",
         [](auto& l, Item&, Item&, Item& d) { l.Join(&d, d.order); },
         {"a", "b", "c", "d", "e"},
         {"a", "b", "c", "d", "e"}},
        {"one joins behind",
         [](auto& l, Item& z, Item&, Item&) { l.Join(&z, z.order); },
         {"a", "b", "c", "e"},
         {"z", "a", "b", "c", "e"}},
        {"the next leaves",
         [](auto& l, Item&, Item& c, Item&) { l.Leave(c.order); },
         {"a", "b", "e"},
         {"a", "b", "e"}},
        {"the next leaves and comes back",
         [](auto& l, Item&, Item& c, Item&) {
             l.Leave(c.order);
             l.Join(&c, c.order);
         },
         {"a", "b", "c", "e"},
         {"a", "b", "c", "e"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.change);
        Item z{0, "z"}, a{1, "a"}, b{2, "b"}, c{3, "c"}, d{4, "d"}, e{5, "e"};
        engine::LiveList<Item> list;
        for (Item* i : {&e, &a, &c, &b}) list.Set(i, i->order, true);
        std::vector<std::string> log;
        bool done = false;
        const auto visit = [&](Item& i) {
            log.push_back(i.name);
            if (&i == &b && !done) {
                done = true;
                k.apply(list, z, c, d);
            }
        };
        list.ForEach(visit);
        EXPECT_EQ(log, k.first);
        log.clear();
        list.ForEach(visit);
        EXPECT_EQ(log, k.second);
        EXPECT_EQ(list.size(), k.second.size());
    }
    // A bound leaves out the members made at or after it.
    Item a{1, "a"}, b{2, "b"};
    engine::LiveList<Item> list;
    list.Join(&b, b.order);
    list.Join(&a, a.order);
    std::vector<std::string> log;
    list.ForEach([&](Item& i) { log.push_back(i.name); }, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

}  // namespace
