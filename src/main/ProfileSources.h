#pragma once
// What the profile dialog reads of the lobby, registered by the program: the lobby controller's
// avatar table. Main thread only.
namespace Kestro {

// Makes the link once; later calls do nothing.
void RegisterProfileSources();

} // namespace Kestro
