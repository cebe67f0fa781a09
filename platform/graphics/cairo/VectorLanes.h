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

// A row of `count` pixels as the lanes allow: `eight(i)` and then `four(i)`
// from pixel i on (each says where it stopped), and `one(i)` for each pixel
// they left.
template <class Eight, class Four, class One>
void inLanes(int count, Lanes lanes, Eight&& eight, Four&& four, One&& one) {
  int i = 0;
  if (lanes == Lanes::avx2) i = eight(i);
  if (lanes != Lanes::one) i = four(i);
  for (; i < count; ++i) one(i);
}

}  // namespace gp::cairo
