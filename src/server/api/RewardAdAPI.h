#pragma once
#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::RewardAdAPI {
public:
    explicit RewardAdAPI(GameService& service) : service(service) {}

private:
    GameService& service;
};

} // namespace Ostrel::GameHub
