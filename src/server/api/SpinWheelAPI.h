#pragma once
#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::SpinWheelAPI {
public:
    explicit SpinWheelAPI(GameService& service) : service(service) {}

private:
    GameService& service;
};

} // namespace Ostrel::GameHub
