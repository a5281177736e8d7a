/*
 * Race kinds, cast to int when a delivered car is counted.
 */
#pragma once

enum class ENUM_raceType : int {
    central = 0,
    space = 1,
    thunder = 2,
};
