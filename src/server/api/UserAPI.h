#pragma once
#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::UserAPI {
public:
    explicit UserAPI(GameService& service) : service(service) {}

private:
    GameService& service;
};

} // namespace Ostrel::GameHub
