/*
 * Declares the wheel's calls and records. One request type serves setup, spin and collect, so a
 * caller can fill it once and pass it to each. The setup reply describes the wheel as lists of
 * entries, whereas the other two calls reply with a flat set of numbers.
 */
#pragma once
// The daily wheel.
// Threads: called on the main thread; callbacks run on the main thread (see GameService.h).
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "framework/json/Record.h"
#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::SpinWheelAPI {
public:
    struct SpinWheelRequest {
        std::optional<std::string> Hash;
        // Not optional, so it holds 0 unless the caller sets it.
        int32_t NumFriends = 0;
        std::optional<std::string> Type;
        static constexpr auto Members() {
            return std::tuple{Json::Field("Hash", &SpinWheelRequest::Hash),
                              Json::Field("NumFriends", &SpinWheelRequest::NumFriends),
                              Json::Field("Type", &SpinWheelRequest::Type)};
        }
    };

    // Reply of both SpinWheel and CollectWheel. Its fields are plain integers starting at 0, so a
    // value of 0 doesn't show whether the server sent it. They are 32 bits wide and hold at most
    // 2147483647.
    struct SpinWheelResponse {
        int32_t SpinAmount = 0;
        int32_t Multiplier = 0;
        int32_t SpinSlice = 0;
        int32_t MultiplierSlice = 0;
        int32_t ReturnBonus = 0;
        int32_t MultiFactor = 0;
        int32_t OneDay = 0;
        int32_t MaxBonus = 0;
        int32_t Total = 0;
        static constexpr auto Members() {
            using R = SpinWheelResponse;
            return std::tuple{Json::Field("SpinAmount", &R::SpinAmount),   Json::Field("Multiplier", &R::Multiplier),
                              Json::Field("SpinSlice", &R::SpinSlice),     Json::Field("MultiplierSlice", &R::MultiplierSlice),
                              Json::Field("ReturnBonus", &R::ReturnBonus), Json::Field("MultiFactor", &R::MultiFactor),
                              Json::Field("OneDay", &R::OneDay),           Json::Field("MaxBonus", &R::MaxBonus),
                              Json::Field("Total", &R::Total)};
        }
    };

    struct SetupWheelResponse {
        // One entry type for both lists below. It must be complete before them, as they hold it by
        // value.
        struct Info {
            int32_t Amount = 0;
            int32_t Value = 0;
            int32_t MinFriends = 0;
            static constexpr auto Members() {
                // Amount and Value have short second names that can't be guessed from the members:
                // "amt" and "n". MinFriends has just the one.
                return std::tuple{Json::Field("Amount", &Info::Amount, "amt"), Json::Field("Value", &Info::Value, "n"),
                                  Json::Field("MinFriends", &Info::MinFriends)};
            }
        };

        // Unset and empty are different cases, so test for the list and then for its size before
        // taking an entry.
        std::optional<std::vector<Info>> DailyBonusWheelSetup;
        std::optional<std::vector<Info>> DailyBonusMultSetup;
        static constexpr auto Members() {
            // The second names don't mirror each other: the wheel list has "wheel" and the other
            // "multi", although its member says Mult.
            return std::tuple{
                Json::Field("DailyBonusWheelSetup", &SetupWheelResponse::DailyBonusWheelSetup, "dailybonus_wheel_setup"),
                Json::Field("DailyBonusMultSetup", &SetupWheelResponse::DailyBonusMultSetup, "dailybonus_multi_setup")};
        }
    };

    explicit SpinWheelAPI(GameService& service) : service(service) {}

    // POST "/spinWheel".
    WebRequestResultPtr SpinWheel(const SpinWheelRequest& request, SuccessCallback<SpinWheelResponse> onSuccess,
                                  FailCallback onFail);
    // POST "/collectWheel".
    WebRequestResultPtr CollectWheel(const SpinWheelRequest& request, SuccessCallback<SpinWheelResponse> onSuccess,
                                     FailCallback onFail);
    // POST "/setupWheel".
    WebRequestResultPtr SetupWheel(const SpinWheelRequest& request, SuccessCallback<SetupWheelResponse> onSuccess,
                                   FailCallback onFail);

private:
    GameService& service;
};

} // namespace Ostrel::GameHub
