#pragma once
// Script commands that open and close dialogs by name, for the demo and manual checks:
//   popup open ERROR_GENERIC     opens it (system dialogs with their default data), waits until open
//   popup close ERROR_GENERIC    closes it, waits until it is gone
namespace Kestro {

void RegisterDialogScriptCommands();

} // namespace Kestro
