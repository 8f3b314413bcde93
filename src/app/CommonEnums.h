#pragma once
// The namespace of the shared enumerations and constant classes (LobbyType and the like, each in
// its own header); the class itself holds nothing.
namespace CommonValues {

class CommonEnums {};

} // namespace CommonValues
