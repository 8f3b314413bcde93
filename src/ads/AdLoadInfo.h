#pragma once
// Targeting of one advert load. Carried with a request; the ironSource provider does not read it.
#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "ads/AdEnums.h"

namespace Ostrel::Ads {

struct AdLoadInfo {
    bool RequestTestAd = false;
    std::set<std::string> Keywords;
    std::optional<std::chrono::system_clock::time_point> Birthday;
    std::optional<Ostrel::Ads::Gender> Gender;
    std::optional<bool> ChildDirectedTreatmentTag;
    std::map<std::string, std::string> Extras;
};

} // namespace Ostrel::Ads
