#pragma once
// Script commands for the VIP loyalty state, for the demo and manual checks:
//   loyalty              prints the tier name, the points, whether this player's information is
//                        complete and how many tiers the server sent
//   loyalty await [S]    waits (at most S seconds, 10 by default) until the information is
//                        complete, then prints the same
namespace Kestro {

void RegisterLoyaltyScriptCommands();

} // namespace Kestro
