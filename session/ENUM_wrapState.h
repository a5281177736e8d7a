/*
 * Wrap states, numbered from 0 to 7 without a gap.
 */
#pragma once

enum class ENUM_wrapState : int {
    _4h = 0,
    _24h = 1,
    _48h = 2,
    _xh = 3,
    _1month = 4,
    _3months = 5,
    _6months = 6,
    _1year = 7,
};
