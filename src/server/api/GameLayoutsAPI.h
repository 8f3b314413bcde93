#pragma once
#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::GameLayoutsAPI {
public:
    explicit GameLayoutsAPI(GameService& service) : service(service) {}

private:
    GameService& service;
};

} // namespace Ostrel::GameHub
