#pragma once
#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::CampaignAPI {
public:
    explicit CampaignAPI(GameService& service) : service(service) {}

private:
    GameService& service;
};

} // namespace Ostrel::GameHub
