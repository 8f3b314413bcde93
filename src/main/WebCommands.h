#pragma once
// The "web" script commands, to try the web view by hand against the real browser:
//   web open URL   opens the page (one view, made on first use, trusting the page's origin for
//                  its messages) and waits until its load has finished or failed
//   web eval JS    runs the script in the page and prints its JSON result or error
//   web messages   prints the page messages that arrived since the last time
//   web close      closes the page
// The browser is the process's one web view host, pumped by the frame loop. Main thread only.
#include <string>

#include "main/ScriptDriver.h"

namespace Kestro {

void RegisterWebScriptCommands();

// The page's origin ("scheme://host[:port]") of an absolute address, or empty.
std::string OriginOf(const std::string& address);

} // namespace Kestro
