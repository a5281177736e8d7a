#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/net/HttpClient.h"
#include "services/AdRevenueData.h"

// Sends one report per paid ad impression to the game's ad-revenue endpoint, straight through an
// HTTP client of the caller's (not the game's request queue). Nothing is retried or stored.
class AdRevenueClient {
  public:
    static constexpr const char* kPath = "/Helvix/adrevenue.php";
    static constexpr int timeoutSeconds = 15;

    // The settings' host followed by the endpoint's path.
    static std::string endpointUrl();
    // The seven form fields in the order the endpoint reads them.
    static std::vector<std::pair<std::string, std::string>> FormFields(const AdRevenueData& data);
    // The fields URL-encoded as a form body.
    static std::string FormBody(const std::vector<std::pair<std::string, std::string>>& fields);
    // The revenue with a "." decimal point whatever the device's language.
    static std::string RevenueText(double revenue);

    // The POST of one report: the form, the access key header and the time-out.
    static engine::net::HttpRequest Request(const AdRevenueData& data);
    // A routine the caller runs on its own component; `http` must outlive it.
    static engine::Routine SendAdRevenue(engine::net::HttpClient& http, AdRevenueData data);
};
