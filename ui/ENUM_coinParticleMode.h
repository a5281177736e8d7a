#pragma once

// Where collected coins fly: the screen centre or the top bar's coin counter.
enum class ENUM_coinParticleMode : int { centerPos = 0, topPos = 1 };
