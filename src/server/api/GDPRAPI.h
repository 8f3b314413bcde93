#pragma once
#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::GDPRAPI {
public:
    explicit GDPRAPI(GameService& service) : service(service) {}

private:
    GameService& service;
};

} // namespace Ostrel::GameHub
