#pragma once

// Progress on the vehicle-discount ladder: the position of the last owned rung, -1 for none. The
// names carry the rungs' percentages; the effect always comes from the table's rung.
enum class ENUM_carDiscount { i_0 = -1, i_5, i_15, i_25, i_35, i_50, i_55, i_60, i_65, i_75, i_85 };
