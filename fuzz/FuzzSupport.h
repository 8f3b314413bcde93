#pragma once
// What the fuzz targets share: how a broken promise of a reader is reported.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace Fuzz {

// A reader broke its contract: report it the way the sanitizers do, so libFuzzer keeps the input.
[[noreturn]] inline void Fault(std::string_view what) {
    std::fprintf(stderr, "==fuzz fault== %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

inline void Check(bool holds, std::string_view what) {
    if (!holds) Fault(what);
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace Fuzz
