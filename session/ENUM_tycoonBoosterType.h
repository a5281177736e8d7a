/*
 * Tells the tycoon upgrades apart; ExchangeRateController passes exchangeRate to its base.
 */
#pragma once

enum class ENUM_tycoonBoosterType : int { allplanesSpeed = 0, exchangeRate = 1, offlineEarning = 2 };
