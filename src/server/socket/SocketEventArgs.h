#pragma once
// The empty argument record of a notification (the connection notifications of SocketIoManager
// carry it); records with content derive from it.
namespace Morrowgate::KestroCasino {

struct EventArgs {};

inline constexpr EventArgs EmptyEventArgs{};

} // namespace Morrowgate::KestroCasino
