#pragma once
#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::IconDataAPI {
public:
    explicit IconDataAPI(GameService& service) : service(service) {}

private:
    GameService& service;
};

} // namespace Ostrel::GameHub
