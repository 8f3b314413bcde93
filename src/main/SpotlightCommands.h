#pragma once
namespace Kestro {
// "spotlight show|open": the spotlight widget's state, what is stored of it, and the open
// spotlight dialog's games; opening the dialog the way a link would.
void RegisterSpotlightScriptCommands();
} // namespace Kestro
