#pragma once

// Progress on the race-earning ladder: the position of the last owned rung, -1 for none. The names
// carry the rungs' percentages; the effect always comes from the table's rung.
enum class ENUM_raceEarningPercentages {
    i_0 = -1,
    i_5,
    i_10,
    i_20,
    i_40,
    i_70,
    i_110,
    i_160,
    i_225,
    i_500,
    i_1000
};
