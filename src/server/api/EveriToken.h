#pragma once
#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::EveriToken {
public:
    explicit EveriToken(GameService& service) : service(service) {}

private:
    GameService& service;
};

} // namespace Ostrel::GameHub
