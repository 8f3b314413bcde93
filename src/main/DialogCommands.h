#pragma once
// Script commands that open and close dialogs by name, for the demo and manual checks:
//   popup open ERROR_GENERIC     opens it (system dialogs with their default data), waits until open
//   popup close ERROR_GENERIC    closes it, waits until it is gone
//   popup await TOS_PP [S]       waits until the client has opened one of that name (S seconds,
//                                default 10)
namespace Kestro {

void RegisterDialogScriptCommands();

} // namespace Kestro
