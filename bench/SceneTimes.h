#pragma once

#include <array>

// Shader seconds at which the benchmark and the equivalence test render each
// scene: a few per schedule row, covering every sway window of the tunnel and
// every camera path of the lattice.
namespace scenetimes {

constexpr std::array<float, 6> tunnel = {3.0f, 12.0f, 20.0f, 50.0f, 70.0f, 76.5f};
constexpr std::array<float, 5> lattice = {28.0f, 33.0f, 42.0f, 58.0f, 66.0f};

}  // namespace scenetimes
