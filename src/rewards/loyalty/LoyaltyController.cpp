/*
 * Loads a player's loyalty state through two independent server requests and keeps the last
 * accepted answers. SetupLoyalty numbers each request, and the reply handlers compare that number
 * with the latest one before they store anything; an information reply must also match the hash
 * signed in at that moment. InitNewUser resets the player's part and then loads again, while the
 * tier list carries over from one player to the next.
 */
#include "rewards/loyalty/LoyaltyController.h"

#include <algorithm>

#include "app/App.h"
#include "framework/logging/OstrelLogger.h"
#include "platform/engine/Weak.h"

namespace Morrowgate::KestroCasino {

using Ostrel::GameHub::WebRequestResultPtr;
using Ostrel::Logging::OstrelLogger;

// The base runs first because the duplicate check follows it; a duplicate returns before its own
// fields are touched.
void LoyaltyController::OnCreated() {
    SceneSingleton<LoyaltyController>::OnCreated();
    if (IsDuplicate()) return;
    pointsLastOpen = -1;
    avatar = defaultAvatar;
}

void LoyaltyController::InitNewUser() {
    avatar = defaultAvatar;
    isLoyaltyInfoComplete = false;
    pointsLastOpen = -1;
    // The previous player's answer, and any still on its way, is not the next player's.
    ForgetAnswer();
    // SetupLoyalty can return before it takes a number, so the old request is outdated here
    // already: with request 4 on its way, the counter goes to 5 here and to 6 on a full load. The
    // tier counter stays, since the tier request carries no player hash.
    ++infoRequest_;
    SetupLoyalty();
}

void LoyaltyController::SetupLoyalty() {
    auto* app = App::Instance();
    auto* service = app ? app->GameService() : nullptr;
    if (!service || !service->Loyalty) {
        OstrelLogger::Warning("LoyaltyController - no game service yet; loyalty is not requested");
        return;
    }
    const std::string hash = app->AuthHash();
    if (hash.empty()) {
        OstrelLogger::Warning("LoyaltyController - nobody is signed in; loyalty is not requested");
        return;
    }
    // A repeated load for the same hash skips this and keeps the earlier answer readable until the
    // new one lands.
    if (loyaltyResponse_ && answerHash_ != hash) {
        // Another session signed in since that answer.
        ForgetAnswer();
        isLoyaltyInfoComplete = false;
    }
    const uint64_t info = ++infoRequest_;
    const uint64_t tiers = ++tiersRequest_;
    // A reply that arrives after the controller is gone gets null from this handle and does
    // nothing.
    Platform::Weak<LoyaltyController> self(this);
    service->Loyalty->LoyaltyInfo(
        hash,
        [self, info, hash](const WebRequestResultPtr&, const std::optional<LoyaltyResponse>& reply) {
            if (auto* controller = self.Get()) controller->OnLoyaltyInfoSuccess(info, hash, reply);
        },
        [self, info](const WebRequestResultPtr&, const std::string& message) {
            if (auto* controller = self.Get()) controller->OnLoyaltyInfoFail(info, message);
        });
    service->Loyalty->LoyaltyTiers(
        [self, tiers](const WebRequestResultPtr&, const std::optional<LoyaltyTiersResponse>& reply) {
            if (auto* controller = self.Get()) controller->OnTiersSuccess(tiers, reply);
        },
        [self, tiers](const WebRequestResultPtr&, const std::string& message) {
            if (auto* controller = self.Get()) controller->OnTiersFailure(tiers, message);
        });
}

bool LoyaltyController::IsCurrentInfoRequest(uint64_t request, const std::string& hash) const {
    if (request != infoRequest_) return false;
    // The number alone would miss a change of session that no new load has followed yet, so the
    // hash is compared as well.
    auto* app = App::Instance();
    return app && app->AuthHash() == hash;
}

void LoyaltyController::OnLoyaltyInfoSuccess(uint64_t request, const std::string& hash,
                                             const std::optional<LoyaltyResponse>& reply) {
    if (!IsCurrentInfoRequest(request, hash)) {
        OstrelLogger::Info("LoyaltyController - a loyalty answer for an earlier player or request was dropped");
        return;
    }
    if (!reply) {
        OstrelLogger::Warning("LoyaltyController - the loyalty answer held no information; it was not applied");
        return;
    }
    loyaltyResponse_ = *reply;
    // Stored together with the answer, so that the next SetupLoyalty can tell whose answer it is.
    answerHash_ = hash;
    isLoyaltyInfoComplete = true;
    OstrelLogger::Info("LoyaltyController - loyalty information in: tier " + reply->loyaltyTierName.value_or("(none)") +
                       ", " + std::to_string(reply->points) + " points" + (reply->loyaltyActive ? "" : ", inactive"));
}

void LoyaltyController::OnLoyaltyInfoFail(uint64_t request, const std::string& message) {
    // Nothing is stored on failure, so the number is enough and the hash is not needed.
    if (request != infoRequest_) return;
    OstrelLogger::Warning("LoyaltyController - the loyalty information could not be loaded: " + message);
}

void LoyaltyController::OnTiersSuccess(uint64_t request, const std::optional<LoyaltyTiersResponse>& reply) {
    if (request != tiersRequest_) return;
    if (!reply) {
        OstrelLogger::Warning("LoyaltyController - the tier answer held no list; the tiers were kept");
        return;
    }
    // A present but empty list is accepted too and replaces the old tiers. Entries that compare
    // equal keep the server's order in the sort.
    loyaltyTiersResponse = *reply;
    std::stable_sort(loyaltyTiersResponse.begin(), loyaltyTiersResponse.end());
}

void LoyaltyController::OnTiersFailure(uint64_t request, const std::string& message) {
    if (request != tiersRequest_) return;
    OstrelLogger::Warning("LoyaltyController - the loyalty tiers could not be loaded: " + message);
}

// Leaves isLoyaltyInfoComplete alone; both callers clear it themselves.
void LoyaltyController::ForgetAnswer() {
    loyaltyResponse_.reset();
    answerHash_.clear();
}

} // namespace Morrowgate::KestroCasino
