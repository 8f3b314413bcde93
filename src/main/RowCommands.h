#pragma once
// Script commands of the main lobby row and the screen picture.
namespace Kestro {

void RegisterRowScriptCommands();

} // namespace Kestro
