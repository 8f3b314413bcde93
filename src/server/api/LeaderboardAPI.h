#pragma once
#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::LeaderboardAPI {
public:
    explicit LeaderboardAPI(GameService& service) : service(service) {}

private:
    GameService& service;
};

} // namespace Ostrel::GameHub
