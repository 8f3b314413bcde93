#pragma once
#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::KeyValueStoreAPI {
public:
    explicit KeyValueStoreAPI(GameService& service) : service(service) {}

private:
    GameService& service;
};

} // namespace Ostrel::GameHub
