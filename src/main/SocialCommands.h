#pragma once
// Script commands for the social-network wrapper and the title dialog, for the demo and manual
// checks:
//   social script success|cancelled|failed [error text]   how the SDK's next log-in ends
//   social login | social picture | social logout | social state
//   title open MODE (AutoLoginAsGuest, ShowLoginChoice, ...) | title status TEXT | title state
// Tokens are never printed. Main thread only.
namespace Kestro {

void RegisterSocialScriptCommands();

} // namespace Kestro
