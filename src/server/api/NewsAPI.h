#pragma once
#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::NewsAPI {
public:
    explicit NewsAPI(GameService& service) : service(service) {}

private:
    GameService& service;
};

} // namespace Ostrel::GameHub
