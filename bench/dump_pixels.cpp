// Writes the benchmark pixels (see bench_pixels.h) to a file, so that the
// peers that run outside these programs (scikit-image, Octave) convert the
// same pixels: dump_pixels FILE [N].
#include <cstdio>
#include <cstdlib>

#include "bench/bench_pixels.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE [N]\n", argv[0]);
    return 2;
  }
  const int64_t n = argc > 2 ? std::atoll(argv[2]) : int64_t(1) << 24;
  const bench_pixels::Images& images = bench_pixels::Shared(n);
  FILE* file = std::fopen(argv[1], "wb");
  if (!file) return 1;
  bool ok = std::fwrite(&n, sizeof n, 1, file) == 1;
  ok = ok && std::fwrite(images.srgb.data(), sizeof(double), 3 * n, file) == size_t(3 * n);
  ok = ok && std::fwrite(images.lab.data(), sizeof(double), 3 * n, file) == size_t(3 * n);
  ok = (std::fclose(file) == 0) && ok;
  return ok ? 0 : 1;
}
