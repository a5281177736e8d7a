/*
 * Holds the values of one ad impression, which AdRevenueClient turns into form fields.
 */
#pragma once

#include <string>
#include <utility>

// One paid ad impression as the ad-revenue report sends it.
struct AdRevenueData {
    std::string CountryCode;
    std::string AdUnit;
    std::string AdType;
    // US dollars.
    double AdRevenue = 0;
    std::string MediaSource;
    std::string Campaign;
    std::string CampaignId;

    // Six of the seven arguments are strings, so two swapped ones still compile; keep to the
    // declared order. The strings are taken by value and moved into the members.
    AdRevenueData(std::string countryCode, std::string adUnit, std::string adType, double adRevenue,
                  std::string mediaSource, std::string campaign, std::string campaignId)
        : CountryCode(std::move(countryCode)),
          AdUnit(std::move(adUnit)),
          AdType(std::move(adType)),
          AdRevenue(adRevenue),
          MediaSource(std::move(mediaSource)),
          Campaign(std::move(campaign)),
          CampaignId(std::move(campaignId)) {}
};
