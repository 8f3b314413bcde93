#pragma once
#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::DailyBonusAPI {
public:
    explicit DailyBonusAPI(GameService& service) : service(service) {}

private:
    GameService& service;
};

} // namespace Ostrel::GameHub
