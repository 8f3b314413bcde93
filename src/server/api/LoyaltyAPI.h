#pragma once
#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::LoyaltyAPI {
public:
    explicit LoyaltyAPI(GameService& service) : service(service) {}

private:
    GameService& service;
};

} // namespace Ostrel::GameHub
