#pragma once
// The containers of the lobby scene that receive the copies of the dialogs.
namespace Morrowgate::KestroCasino {

enum class DialogPlacementLayer { FOREGROUND = 0, MIDDLE = 1, BACKGROUND = 2, TOPBAR_FOREGROUND = 3, WEBVIEW_AREA = 4 };

} // namespace Morrowgate::KestroCasino
