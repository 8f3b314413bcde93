#pragma once
#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::DailyChallengeAPI {
public:
    explicit DailyChallengeAPI(GameService& service) : service(service) {}

private:
    GameService& service;
};

} // namespace Ostrel::GameHub
