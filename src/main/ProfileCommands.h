#pragma once
// Script commands for the player profile and typing into text fields, for the demo and manual
// checks:
//   profile open     opens the player profile dialog (nothing in the lobby opens it), waits
//                    until it is open
//   profile close    closes it, waits until it is gone
//   profile show     prints the nickname and avatar the client holds, and whether an e-mail is
//                    set (never the address)
//   profile fetch    asks the server for the profile again and prints the same
//   type PATH TEXT   focuses the text field at PATH as a tap does and types TEXT after its text
//   type --clear PATH [TEXT]   erases the field's text first
namespace Kestro {

void RegisterProfileScriptCommands();

} // namespace Kestro
