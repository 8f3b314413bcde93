#pragma once
#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::GamesAPI {
public:
    explicit GamesAPI(GameService& service) : service(service) {}

private:
    GameService& service;
};

} // namespace Ostrel::GameHub
