#pragma once
// Script commands that play the platform's side: the notices a phone sends the app.
//   focus lost | focus regained     the app loses or regains focus
//   pause | resume                  the app goes to the background or comes back
//   memory-warning                  the low-memory notice (and the native layer's call to the root)
//   deeplink URL                    a link activates the app
//   native JSON                     a command from the native layer, {"cmd":"name","args":[...]}
namespace Kestro {

void RegisterPlatformScriptCommands();

} // namespace Kestro
