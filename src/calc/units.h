#pragma once

namespace kolbrant {

// Users type and read lengths in millimetres; the core computes in metres.
// Every conversion goes through here.
inline constexpr double kMillimetresPerMetre = 1000;

constexpr double metres(double millimetres) { return millimetres / kMillimetresPerMetre; }
constexpr double millimetres(double metres) { return metres * kMillimetresPerMetre; }

}  // namespace kolbrant
