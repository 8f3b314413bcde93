#pragma once
#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::EventGameListAPI {
public:
    explicit EventGameListAPI(GameService& service) : service(service) {}

private:
    GameService& service;
};

} // namespace Ostrel::GameHub
