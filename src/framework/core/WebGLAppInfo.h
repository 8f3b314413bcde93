#pragma once
// Version constants of web builds; the build tools rewrite them there, nothing here reads them.
namespace Ostrel::Core::WebGLAppInfo {

inline constexpr const char* Version = "0.0.0-Editor";
inline constexpr int BuildNumber = 0;

} // namespace Ostrel::Core::WebGLAppInfo
