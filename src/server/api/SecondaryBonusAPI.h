#pragma once
#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::SecondaryBonusAPI {
public:
    explicit SecondaryBonusAPI(GameService& service) : service(service) {}

private:
    GameService& service;
};

} // namespace Ostrel::GameHub
