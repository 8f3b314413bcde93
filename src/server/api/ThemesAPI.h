#pragma once
#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::ThemesAPI {
public:
    explicit ThemesAPI(GameService& service) : service(service) {}

private:
    GameService& service;
};

} // namespace Ostrel::GameHub
