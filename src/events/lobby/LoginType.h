#pragma once
// How the player signed in, as the lobby controller keeps it (LobbyManager::LoginType): shared
// vocabulary, so the services below the lobby (the login report) can name it.
namespace Morrowgate::KestroCasino {

enum class LoginType { Guest = 0, Facebook = 1, Apple = 2 };

} // namespace Morrowgate::KestroCasino
