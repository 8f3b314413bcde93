#pragma once
#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::ThornaxAPI {
public:
    explicit ThornaxAPI(GameService& service) : service(service) {}

private:
    GameService& service;
};

} // namespace Ostrel::GameHub
