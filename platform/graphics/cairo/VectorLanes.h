#pragma once
// How many pixels the processor's vectors take at a time. Pixel loops that
// come in several widths name theirs by `Lanes`, so each width can be checked
// against the plain one.
namespace gp::cairo {

enum class Lanes {
  one,   // pixel by pixel
  sse2,  // 128-bit vectors: four 32-bit pixels at a time
  avx2,  // 256-bit vectors: eight
};

// The widest this processor runs.
Lanes widestLanes();

}  // namespace gp::cairo
