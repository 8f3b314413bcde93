#pragma once
#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::NavigationAPI {
public:
    explicit NavigationAPI(GameService& service) : service(service) {}

private:
    GameService& service;
};

} // namespace Ostrel::GameHub
