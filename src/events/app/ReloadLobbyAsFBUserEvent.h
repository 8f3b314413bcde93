#pragma once
// RELOAD_LOBBY_AS_FB_USER: the sign-in vocabulary's name for the social-network reload, whose
// payload class the LOGIN_TO_FB dialog already posts from the ui vocabulary.
#include "events/ui/ReloadLobbyAsFBUserEvent.h"
