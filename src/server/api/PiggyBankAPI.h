#pragma once
#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::PiggyBankAPI {
public:
    explicit PiggyBankAPI(GameService& service) : service(service) {}

private:
    GameService& service;
};

} // namespace Ostrel::GameHub
