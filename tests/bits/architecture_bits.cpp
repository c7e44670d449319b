// architecture_bits write <record> | compare <record>
//
// The conversions are exact IEEE double arithmetic with correctly rounded
// powers, so every architecture must give the bits that the x86-64 build
// gives. `write` (run by the x86-64 Linux build) converts a fixed set of
// inputs through the deliverable files and records inputs and results;
// `compare` (run by the 64-bit Arm build, under qemu) converts the record's
// inputs through the deliverable files and through every path of the tables
// of paths, in one call and in calls of every size from 1 to
// kLargestSmallCall pixels (the record's first pixels), and fails on any
// result whose bits differ:
// - V lines: Vorlisk's pixels, through the deliverable file in the stand-in
//   host: random colours, dark colours and greys, with runs of special
//   pixels among them from the first line on, every combination of 0,
//   -0.0, 1, the transfer threshold and its neighbours, the smallest
//   subnormal and NaN (tests/support/test_images.h); then pixels as 8-bit
//   files give them (every component k / 255), which take the kernels'
//   table of 8-bit components;
// - T lines: Tamberin's pixels, through the unlimited and the limited
//   Tamberin: the usual gamut, far outside it, huge magnitudes up to
//   overflow, and as among the V lines every combination of special values:
//   the L* and companding thresholds and their neighbours, infinities and
//   NaN;
// - P lines: the four powers called directly, on random bit patterns,
//   random values in [0, 1), the doubles around the thresholds, 1, the ends
//   of the records' domains and the cube's direct range, and special values. A
//   NaN result matches any NaN (the powers promise a NaN, and their payload
//   follows the operand order a compiler picks); the plug-ins store every
//   NaN as the one quiet NaN, so their NaNs are compared bit for bit.
// Every value is written as the 16 hexadecimal digits of its bits.
#include <inttypes.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kernels/kernel_paths.h"
#include "powers/power_paths.h"
#include "standin/loader.h"
#include "standin/mx.h"
#include "tests/support/double_bits.h"
#include "tests/support/power_edges.h"
#include "tests/support/test_images.h"

namespace {

using double_bits::BitsOf;
using double_bits::FromBits;

const char kVorlisk[] = DELIVERABLE_DIR "/Vorlisk." DELIVERABLE_SUFFIX;
const char kTamberin[] = DELIVERABLE_DIR "/Tamberin." DELIVERABLE_SUFFIX;
const char kTamberinLimited[] = LIMITED_VARIANT_DIR "/Tamberin." DELIVERABLE_SUFFIX;

const fixed_powers::FixedPower kPowers[] = {
    fixed_powers::FixedPower::kLinearise, fixed_powers::FixedPower::kCompand,
    fixed_powers::FixedPower::kDecompand, fixed_powers::FixedPower::kEncode};

// Rows of values: the inputs of one line and its results.
struct Rows {
  std::vector<std::vector<double>> inputs, results;
};

// Converts planar N x 3 data through a plug-in file; false (with a message)
// if the file does not load or the call fails.
bool Convert(const char* path, const std::vector<double>& planar, std::vector<double>* out) {
  const standin::Plugin plugin(path);
  if (!plugin.loaded()) {
    fprintf(stderr, "%s\n", plugin.error().c_str());
    return false;
  }
  const int dims[2] = {static_cast<int>(planar.size() / 3), 3};
  mxArray* input = standin_CreateArray(kDoubleClass, 2, dims, 0);
  memcpy(mxGetPr(input), planar.data(), planar.size() * sizeof(double));
  standin::CallOutcome call = plugin.Call(1, {input});
  mxDestroyArray(input);
  if (call.failed || call.results[0] == nullptr) {
    fprintf(stderr, "%s failed: %s\n", path, call.message.c_str());
    return false;
  }
  const double* data = mxGetPr(call.results[0]);
  out->assign(data, data + planar.size());
  for (mxArray* result : call.results) {
    if (result) mxDestroyArray(result);
  }
  return true;
}

std::vector<double> Planar(const std::vector<std::vector<double>>& pixels) {
  const size_t n = pixels.size();
  std::vector<double> planar(3 * n);
  for (size_t i = 0; i < n; ++i) {
    for (size_t k = 0; k < 3; ++k) planar[k * n + i] = pixels[i][k];
  }
  return planar;
}

// What converts a section's inputs: the deliverable files (the path the
// CPU takes), or one path of the tables called directly.
struct Converter {
  const char* name;
  const fast_kernels::KernelPath* path;  // nullptr: the deliverable files
};

// The results of the given inputs, line by line: Vorlisk's three values,
// Tamberin's three unlimited and three limited ones, or the four powers.
bool Results(char kind, const Converter& converter, const std::vector<std::vector<double>>& inputs,
             std::vector<std::vector<double>>* results) {
  const size_t n = inputs.size();
  results->assign(n, {});
  if (kind == 'P') {
    const fixed_powers::PowerPath& powers =
        converter.path ? *converter.path->powers
                       : fixed_powers::PowerPathOf(cpu_path::BestPathForThisCpu());
    std::vector<double> x(n), y(n);
    for (size_t i = 0; i < n; ++i) x[i] = inputs[i][0];
    for (fixed_powers::FixedPower power : kPowers) {
      powers.apply(power, x.data(), y.data(), static_cast<int64_t>(n));
      for (size_t i = 0; i < n; ++i) (*results)[i].push_back(y[i]);
    }
    return true;
  }
  const std::vector<double> planar = Planar(inputs);
  const int runs = kind == 'V' ? 1 : 2;  // Tamberin: unlimited, then limited
  for (int run = 0; run < runs; ++run) {
    std::vector<double> out(planar.size());
    const int64_t count = static_cast<int64_t>(n);
    if (converter.path == nullptr) {
      const char* file = kind == 'V' ? kVorlisk : run == 0 ? kTamberin : kTamberinLimited;
      if (!Convert(file, planar, &out)) return false;
    } else if (kind == 'V') {
      if (converter.path->ruvello(planar.data(), out.data(), count) != count) {
        fprintf(stderr, "%s: Ruvello refused a pixel\n", converter.name);
        return false;
      }
    } else {
      converter.path->strandol(planar.data(), out.data(), count, run == 1);
    }
    for (size_t i = 0; i < n; ++i) {
      for (size_t k = 0; k < 3; ++k) (*results)[i].push_back(out[k * n + i]);
    }
  }
  return true;
}

std::vector<std::vector<double>> RowsOf(const test_images::Pixels& p) {
  std::vector<std::vector<double>> rows;
  for (int64_t i = 0; i < p.size(); ++i) rows.push_back({p.c0[i], p.c1[i], p.c2[i]});
  return rows;
}

// Pixels as 8-bit files give them: every component k / 255.0, each level
// in every channel.
std::vector<std::vector<double>> EightBitPixels() {
  std::vector<std::vector<double>> rows;
  double_bits::Random random{2025};
  for (int i = 0; i < 2048; ++i) {
    rows.push_back({(i % 256) / 255.0, ((i * 7 + 3) % 256) / 255.0,
                    static_cast<double>(random.Next() % 256) / 255.0});
  }
  return rows;
}

std::vector<std::vector<double>> SrgbRows() {
  std::vector<std::vector<double>> rows = RowsOf(test_images::SrgbImage(6144, 11));
  const std::vector<std::vector<double>> eight_bit = EightBitPixels();
  rows.insert(rows.end(), eight_bit.begin(), eight_bit.end());
  return rows;
}

std::vector<std::vector<double>> PowerArguments() {
  std::vector<std::vector<double>> args;
  double_bits::Random random{2024};
  for (int i = 0; i < 4096; ++i) args.push_back({FromBits(random.Next())});
  for (int i = 0; i < 4096; ++i) args.push_back({random.Unit()});
  for (double c : power_edges::kCentres) {
    for (int k = -100; k <= 100; ++k) args.push_back({FromBits(BitsOf(c) + uint64_t(int64_t(k)))});
  }
  const double specials[] = {0.0, -0.0, INFINITY, -INFINITY, NAN,    -1.0,  0x1p-1074, 0x1p-358,
                             3.0, -2.0, 0.5,      1e300,     1e-300, 1e103, -8.0};
  for (double s : specials) args.push_back({s});
  return args;
}

void WriteLine(FILE* f, char kind, const std::vector<double>& in, const std::vector<double>& out) {
  fputc(kind, f);
  for (double v : in) fprintf(f, " %016" PRIx64, BitsOf(v));
  for (double v : out) fprintf(f, " %016" PRIx64, BitsOf(v));
  fputc('\n', f);
}

int Write(const char* path) {
  const struct {
    char kind;
    std::vector<std::vector<double>> inputs;
  } sections[] = {
      {'V', SrgbRows()},
      {'T', RowsOf(test_images::LabImage(6144, 12))},
      {'P', PowerArguments()},
  };
  FILE* f = fopen(path, "w");
  if (f == nullptr) {
    fprintf(stderr, "cannot write %s\n", path);
    return 1;
  }
  fprintf(f, "# Inputs and results of the x86-64 build, as bits (architecture_bits)\n");
  for (const auto& section : sections) {
    std::vector<std::vector<double>> results;
    if (!Results(section.kind, Converter{"deliverables", nullptr}, section.inputs, &results)) {
      fclose(f);
      return 1;
    }
    for (size_t i = 0; i < section.inputs.size(); ++i) {
      WriteLine(f, section.kind, section.inputs[i], results[i]);
    }
  }
  fprintf(f, "end\n");
  return fclose(f) == 0 ? 0 : 1;
}

size_t InputCount(char kind) { return kind == 'P' ? 1 : 3; }
size_t ResultCount(char kind) { return kind == 'V' ? 3 : kind == 'T' ? 6 : 4; }

bool Same(char kind, double got, double expected) {
  if (kind == 'P' && isnan(got) && isnan(expected)) return true;
  return BitsOf(got) == BitsOf(expected);
}

// The largest call of the calls of every size: past twice the widest
// register's three-register group (3 x 8 pixels), so that every length of
// a call's last, partial register and group comes up on every path.
constexpr size_t kLargestSmallCall = 50;

// Counts the results that differ from the record's, printing the first few.
size_t Differing(char kind, const char* what, const Rows& section,
                 const std::vector<std::vector<double>>& got) {
  size_t differing = 0;
  for (size_t i = 0; i < got.size(); ++i) {
    for (size_t k = 0; k < got[i].size(); ++k) {
      if (Same(kind, got[i][k], section.results[i][k])) continue;
      if (++differing <= 5) {
        printf("%s: %c line %zu, result %zu differs: %a instead of %a, inputs", what, kind, i + 1,
               k, got[i][k], section.results[i][k]);
        for (double v : section.inputs[i]) printf(" %a", v);
        printf("\n");
      }
    }
  }
  return differing;
}

// One section through one converter: all its inputs in one call, then its
// first 1, 2, ..., kLargestSmallCall inputs in a call each. False when a
// conversion could not run; *status becomes 1 when a result differs.
bool CompareSection(char kind, const Converter& converter, const Rows& section, int* status) {
  std::vector<std::vector<double>> got;
  if (!Results(kind, converter, section.inputs, &got)) return false;
  size_t differing = Differing(kind, converter.name, section, got);
  const size_t largest = std::min(kLargestSmallCall, section.inputs.size());
  for (size_t n = 1; n <= largest; ++n) {
    const Rows prefix{{section.inputs.begin(), section.inputs.begin() + n},
                      {section.results.begin(), section.results.begin() + n}};
    if (!Results(kind, converter, prefix.inputs, &got)) return false;
    const std::string what = std::string(converter.name) + ", " + std::to_string(n) + " in a call";
    differing += Differing(kind, what.c_str(), prefix, got);
  }
  if (differing > 0) {
    printf("%s: %c: %zu results differ from the x86-64 build's\n", converter.name, kind, differing);
    *status = 1;
  } else {
    printf("%s: %c: the x86-64 build's bits on %zu inputs, and in calls of 1 to %zu\n",
           converter.name, kind, section.inputs.size(), largest);
  }
  return true;
}

int Compare(const char* path) {
  std::ifstream record(path);
  if (!record) {
    fprintf(stderr, "cannot read %s: the x86-64 build writes it (cmake --build --preset default)\n",
            path);
    return 1;
  }
  Rows rows[3];
  const char kinds[] = {'V', 'T', 'P'};
  bool complete = false;
  std::string line;
  while (std::getline(record, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line == "end") {
      complete = true;
      break;
    }
    const char* kind = strchr(kinds, line[0]);
    if (kind == nullptr || line.size() < 2 || line[1] != ' ') {
      fprintf(stderr, "%s: malformed line: %s\n", path, line.c_str());
      return 1;
    }
    Rows& section = rows[kind - kinds];
    std::istringstream fields(line.substr(2));
    std::vector<double> values;
    std::string field;
    while (fields >> field) values.push_back(FromBits(strtoull(field.c_str(), nullptr, 16)));
    if (values.size() != InputCount(*kind) + ResultCount(*kind)) {
      fprintf(stderr, "%s: malformed line: %s\n", path, line.c_str());
      return 1;
    }
    section.inputs.emplace_back(values.begin(), values.begin() + InputCount(*kind));
    section.results.emplace_back(values.begin() + InputCount(*kind), values.end());
  }
  if (!complete) {
    fprintf(stderr, "%s: incomplete (no end line)\n", path);
    return 1;
  }

  std::vector<Converter> converters = {{"deliverables", nullptr}};
  for (const fast_kernels::KernelPath* path : fast_kernels::kKernelPaths.rows) {
    if (path->path <= cpu_path::BestPathForThisCpu()) converters.push_back({path->name, path});
  }
  int status = 0;
  for (const Converter& converter : converters) {
    for (int s = 0; s < 3; ++s) {
      if (rows[s].inputs.empty()) {
        fprintf(stderr, "%s: no %c lines\n", path, kinds[s]);
        return 1;
      }
      if (!CompareSection(kinds[s], converter, rows[s], &status)) return 1;
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && strcmp(argv[1], "write") == 0) return Write(argv[2]);
  if (argc == 3 && strcmp(argv[1], "compare") == 0) return Compare(argv[2]);
  fprintf(stderr, "usage: %s write|compare <record>\n", argv[0]);
  return 2;
}
