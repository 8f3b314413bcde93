#pragma once
// Script commands for the outside SDK stand-ins, for the demo and manual checks:
//   sdk calls                      lists what each SDK was asked, by call name (arguments stay
//                                  in the outbox files of the data folder: they hold secrets)
//   sdk browser                    lists the addresses the system browser opened since the last
//                                  listing (queries shown by their keys only)
//   sdk clipboard                  the last text put on the clipboard
//   sdk marketing-start ok|fail    the marketing SDK reports its start
//   sdk marketing-message CONTEXT  the marketing SDK reports an in-app message shown
//   sdk help-centre ...            the settings dialog's help centre (see HelpCentreCommands.h)
namespace Kestro {

void RegisterSdkScriptCommands();

} // namespace Kestro
