#pragma once
// The single source of the player's VIP loyalty state: the last loyalty answer, the server's
// tier list, and whether this player's information has arrived. The lobby asks it to load at
// each lobby load and resets it for the next player at each reload; the profile dialog reads its
// last answer.
//
// An answer lands only when it belongs to the latest request and to the session that is signed
// in now: after a reload, an answer still on its way for the previous player is dropped, and a
// session's answer never outlives a reset or a change of session. A failed or malformed answer
// changes nothing (logged): the information stays incomplete, an earlier answer of the same
// session is kept. Main thread only; the server's callbacks run on the main thread.
#include <cstdint>
#include <optional>
#include <string>

#include "framework/core/SceneSingleton.h"
#include "lobby/LoyaltyLink.h"
#include "platform/ui/Sprite.h"
#include "server/api/LoyaltyAPI.h"
#include "ui/profile/ProfileLinks.h"

namespace Morrowgate::KestroCasino {

class LoyaltyController : public SceneSingleton<LoyaltyController>,
                          public LoyaltyControllerLink,
                          public LobbyLoyaltyLink {
public:
    using LoyaltyAPI = Ostrel::GameHub::GameService::LoyaltyAPI;
    using LoyaltyResponse = LoyaltyAPI::LoyaltyResponse;
    using LoyaltyTiersResponse = LoyaltyAPI::LoyaltyTiersResponse;

    // Set with the scene: the player's picture until a better one is known.
    Platform::UI::SpritePtr defaultAvatar;
    Platform::UI::SpritePtr avatar;
    // The server's tiers, ascending by their point threshold; empty before the first answer.
    LoyaltyTiersResponse loyaltyTiersResponse;
    // An information answer of this player has arrived since the last reset.
    bool isLoyaltyInfoComplete = false;
    // Loyalty points at which the member card last settled; -1 while not known.
    int32_t pointsLastOpen = -1;

    // The last information answer of the session signed in now; none before it arrives.
    std::optional<LoyaltyResponse> loyaltyResponse() const override { return loyaltyResponse_; }

    void InitNewUser() override;
    void SetupLoyalty() override;

protected:
    void OnCreated() override;

private:
    void OnLoyaltyInfoSuccess(uint64_t request, const std::string& hash, const std::optional<LoyaltyResponse>& reply);
    void OnLoyaltyInfoFail(uint64_t request, const std::string& message);
    void OnTiersSuccess(uint64_t request, const std::optional<LoyaltyTiersResponse>& reply);
    void OnTiersFailure(uint64_t request, const std::string& message);
    // True when the answer to this request may still land on the player signed in now.
    bool IsCurrentInfoRequest(uint64_t request, const std::string& hash) const;
    void ForgetAnswer();

    std::optional<LoyaltyResponse> loyaltyResponse_;
    // The session whose answer loyaltyResponse_ holds.
    std::string answerHash_;
    // Only the answers to the latest requests land.
    uint64_t infoRequest_ = 0;
    uint64_t tiersRequest_ = 0;
};

} // namespace Morrowgate::KestroCasino
