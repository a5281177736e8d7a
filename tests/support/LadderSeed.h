#pragma once

#include "store/STRUCT_shopItemProps.h"

namespace test {

// Makes `rung` the last owned rung of the ladder, at its index; the rungs below it are owned blanks.
template <class Ladder>
void OwnRung(Ladder& ladder, STRUCT_shopItemProps rung) {
    const size_t at = static_cast<size_t>(rung.index);
    ladder.items.resize(at + 1);
    for (STRUCT_shopItemProps& below : ladder.items) below.isOwned = true;
    rung.isOwned = true;
    ladder.items[at] = rung;
    ladder.SetLastIsOwnedIndex(static_cast<decltype(ladder.lastIsOwnedIndex())>(rung.index));
}

}  // namespace test
