// The reward text of a claimed campaign: its VIP points, the boosters it names (looked up among
// the regular store's hidden packages) and its chips.
#include <string>

#include "lobby/router/RouterLinks.h"
#include "lobby/router/URLHandler.h"

using Morrowgate::KestroCasino::PurchaseFlowLink;

// Each part brings its own separator, so 250 points and 5000 coins without boosters give "250 VIP
// Points, and 5000 ", while coins alone give "5000 " with no "and".
std::string URLHandler::GetDialogBody(const ClaimCampaignResponse::Campaign& campaign) {
    std::string body;
    if (campaign.loyaltyPoints > 0) body += std::to_string(campaign.loyaltyPoints) + " VIP Points, ";
    if (campaign.boosters)
        for (const auto& boosterId : *campaign.boosters) body += GetBoosterStringById(boosterId);
    if (campaign.numCoins > 0) {
        if (!body.empty()) body += "and ";
        body += std::to_string(campaign.numCoins) + " ";
    }
    return body;
}

// Each hidden package adds at most one entry for the id, so an id found in two packages is named
// twice. Every match is also appended to campaignBoosterList, which is not cleared here. An id
// that no package holds, or no store, gives an empty text.
std::string URLHandler::GetBoosterStringById(const std::string& boosterId) {
    auto* purchases = PurchaseFlowLink::Current();
    const auto store = purchases ? purchases->GetStoreInfo(false) : std::nullopt;
    if (!store) return "";
    std::string text;
    for (const auto& package : store->HiddenPackages) {
        if (!package.boosters) continue;
        for (const auto& booster : *package.boosters) {
            if (booster.boosterId != boosterId) continue;
            text += ProcessDuration(booster.duration) + " " + GetBoosterTypeString(booster.type) + " Booster, ";
            campaignBoosterList.push_back(booster);
            break;
        }
    }
    return text;
}

// A zero part is dropped when the other can stand alone: 90 gives "1 hour and 30 minute", 120
// gives "2 hour" and 0 gives "0 minute".
std::string URLHandler::ProcessDuration(int64_t minutes) {
    const int64_t hours = minutes / 60;
    const int64_t rest = minutes % 60;
    if (hours > 0 && rest > 0) return std::to_string(hours) + " hour and " + std::to_string(rest) + " minute";
    if (hours > 0) return std::to_string(hours) + " hour";
    return std::to_string(rest) + " minute";
}

// An empty optional equals none of the constants, so a booster without a type reads "Unknown".
std::string URLHandler::GetBoosterTypeString(const std::optional<std::string>& type) {
    if (type == PIGGY_BANK_BOOSTER_TYPE) return "Piggy Bank";
    if (type == SECONDARY_BONUS_BOOSTER_TYPE) return "Secondary Bonus";
    if (type == XP_BONUS_BOOSTER_TYPE) return "Bonus XP";
    return "Unknown";
}
