#pragma once
#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::PlayNGoToken {
public:
    explicit PlayNGoToken(GameService& service) : service(service) {}

private:
    GameService& service;
};

} // namespace Ostrel::GameHub
