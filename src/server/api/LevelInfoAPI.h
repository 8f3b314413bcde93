#pragma once
#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::LevelInfoAPI {
public:
    explicit LevelInfoAPI(GameService& service) : service(service) {}

private:
    GameService& service;
};

} // namespace Ostrel::GameHub
