#pragma once
#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::StoreAPI {
public:
    explicit StoreAPI(GameService& service) : service(service) {}

private:
    GameService& service;
};

} // namespace Ostrel::GameHub
