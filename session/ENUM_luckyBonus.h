#pragma once

// Lucky-spin prizes; the values are the wheel angles.
enum class ENUM_luckyBonus : int {
    _start = -1,
    _4h = 0,
    _x4Cars = 32,
    _20Diamond = 46,
    _2Day = 47,
    _earning5x = 56,
    _1Day = 65,
    _150s = 73,
    _bike = 100,
    _3Diamond = 150,
};
