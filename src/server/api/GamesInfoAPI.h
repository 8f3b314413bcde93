#pragma once
#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::GamesInfoAPI {
public:
    explicit GamesInfoAPI(GameService& service) : service(service) {}

private:
    GameService& service;
};

} // namespace Ostrel::GameHub
