#pragma once
// The "sdk help-centre" script commands, for the demo and manual checks of the help centre that
// no control of the settings dialog starts:
//   sdk help-centre start [initialised|failed|never]   starts the help centre on the open
//                       settings dialog (the outcome, when given, replaces the script's from
//                       then on) and waits until the start has ended
//   sdk help-centre open       the dialog's support call with the help centre (OpenSupport(true))
//   sdk help-centre            what the help centre reports and was asked, the view's options by
//                              their names only (their values are the player's details)
// Main thread only.
#include <string>

#include "main/ScriptDriver.h"

namespace Kestro {

ScriptDriver::Step HelpCentreCommand(const std::string& args, const ScriptDriver::Output& output);

} // namespace Kestro
