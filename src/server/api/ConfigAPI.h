#pragma once
#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::ConfigAPI {
public:
    explicit ConfigAPI(GameService& service) : service(service) {}

private:
    GameService& service;
};

} // namespace Ostrel::GameHub
