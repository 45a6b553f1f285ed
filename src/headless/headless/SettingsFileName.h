#pragma once
// The settings file's name as the program vostatcp derives it from its own
// (ProfileNameForExecutable); the headless terminal, the tools, the
// benchmarks and the tests all name it so.

namespace vosta {

inline constexpr char kSettingsFileName[] = "vostatcp.INI";

}  // namespace vosta
