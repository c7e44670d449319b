// The lane types' contract (lanes/lanes.h) on every path this CPU has: each
// lane type, alone and as three registers used as one (lanes_triple.h), gives
// the scalar path's bits for every operation on the values that matter (the
// NaNs, zeros, infinities, subnormals, the ends of the normal range,
// products that round, integers around 2^32 and 2^63, a table's first and
// last entries), and keeps the rules that the scalar path alone cannot
// show: the x86 rule of Min and Max, exact products, Any and All over a
// whole register, LoadFirst's lanes past count, StoreFirst's memory past
// count, gathers that read nothing past a table, the lone pixel's packing.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cpu/cpu_path.h"
#include "lanes/lanes.h"
#include "lanes/tests/lane_contract.h"
#include "tests/support/double_bits.h"
#include "tests/support/each_path.h"

namespace {

using double_bits::BitsOf;
using double_bits::FromBits;
using lane_contract::LaneContractPath;
using lane_contract::Operation;

// Operand arrays are whole registers of every shape the test drives: up to
// three registers of 8 lanes.
constexpr int kLongestRegister = 24;

constexpr uint64_t kQuietBit = 0x0008000000000000ull;

double Quieted(double x) { return FromBits(BitsOf(x) | kQuietBit); }

std::string Hex(double x) {
  char text[64];
  std::snprintf(text, sizeof text, "%a (0x%016llx)", x, static_cast<unsigned long long>(BitsOf(x)));
  return text;
}

// The doubles whose handling differs between instruction sets when a lane
// type gets it wrong.
std::vector<double> SpecialValues() {
  return {
      FromBits(0x7FF8000000000000ull),  // quiet NaN
      FromBits(0x7FF80000DEADBEEFull),  // quiet NaN with a payload
      FromBits(0xFFF8000000000000ull),  // negative quiet NaN (x86-64's default NaN)
      FromBits(0xFFFC00000000ABCDull),  // negative quiet NaN with a payload
      FromBits(0x7FF4000000000001ull),  // signalling NaN
      0.0,
      -0.0,
      INFINITY,
      -INFINITY,
      0x1p-1074,
      -0x1p-1074,               // the smallest subnormal
      0x0.fffffffffffffp-1022,  // the largest subnormal
      0x1p-1022,
      -0x1p-1022,  // the smallest normal
      1.0,
      -1.0,
      0x1.fffffffffffffp+1023,
      -0x1.fffffffffffffp+1023,  // the largest double
      0x1.0000000000001p+0,      // 1 + 2^-52, whose products round
      0x1.fffffffffffffp-1,      // 1 - 2^-53
      0.1,
      -3.7,
      134217729.0,  // 2^27 + 1, Dekker's split
      1.5,
  };
}

// Operands of TwoProduct inside its range (lanes/lanes.h): zeros, and
// magnitudes whose products and their errors stay normal.
std::vector<double> ProductValues() {
  return {0.0,
          -0.0,
          1.0,
          -1.0,
          0x1.0000000000001p+0,
          0x1.fffffffffffffp-1,
          0.1,
          -3.7,
          0x1.5555555555555p-2,
          134217729.0,
          3.0,
          0x1.8000000000001p+0,
          0x1.fffffffffffffp+400,
          -0x1.0000000000001p-400,
          0x1.6a09e667f3bcdp+300,
          -0x1p-300};
}

// Integer lanes: around 2^32, 2^52 (a double's exponent), 2^63 and 2^64.
std::vector<uint64_t> IntegerValues() {
  return {0,
          1,
          2,
          3,
          0x0000000080000000ull,
          0x00000000FFFFFFFFull,
          0x0000000100000000ull,
          0x000FFFFFFFFFFFFFull,
          0x0010000000000000ull,
          0x3FF0000000000000ull,
          0x4000000000000000ull,
          0x7FFFFFFFFFFFFFFEull,
          0x7FFFFFFFFFFFFFFFull,
          0x8000000000000000ull,
          0x8000000000000001ull,
          0xFFFFFFFF00000000ull,
          0xFFFFFFFFFFFFFFFEull,
          0xFFFFFFFFFFFFFFFFull,
          0x0123456789ABCDEFull,
          0xFEDCBA9876543210ull};
}

struct OperandSet {
  std::vector<double> a, b, c;
  void Add(double x, double y, double z = 0.0) {
    a.push_back(x);
    b.push_back(y);
    c.push_back(z);
  }
  // Whole registers of every shape: the first cases again up to a multiple
  // of kLongestRegister.
  OperandSet& Padded() {
    for (size_t k = 0; a.size() % kLongestRegister != 0; ++k) Add(a[k], b[k], c[k]);
    return *this;
  }
  int64_t size() const { return static_cast<int64_t>(a.size()); }
};

// Every ordered pair of a list.
OperandSet Pairs(const std::vector<double>& values) {
  OperandSet set;
  for (double x : values) {
    for (double y : values) set.Add(x, y);
  }
  return set.Padded();
}

const OperandSet& SpecialPairs() {
  static const OperandSet set = Pairs(SpecialValues());
  return set;
}

const OperandSet& ProductPairs() {
  static const OperandSet set = Pairs(ProductValues());
  return set;
}

const OperandSet& SpecialTriples() {
  static const OperandSet set = [] {
    OperandSet s;
    const std::vector<double> values = SpecialValues();
    for (double x : values) {
      for (double y : values) {
        for (double z : values) s.Add(x, y, z);
      }
    }
    return s.Padded();
  }();
  return set;
}

// MultiplySubtractExact's operands: a = s 2^e (1 + i 2^-26), b = 1 + j 2^-26,
// c = s 2^e (1 + k 2^-26), so that a b - c = s 2^e ((i + j - k) 2^-26 +
// i j 2^-52) is a double (while a b itself need not be one) and a b lies
// within a factor of 2 of c, of its sign: r = x c - 1 of the powers' fast
// phase, scaled, and of either sign.
const OperandSet& ExactDifferences() {
  static const OperandSet set = [] {
    OperandSet s;
    for (double sign : {1.0, -1.0}) {
      for (double scale : {1.0, 0x1p-500, 0x1p500}) {
        for (int i = -4; i <= 4; ++i) {
          for (int j = -4; j <= 4; ++j) {
            for (int k = -4; k <= 4; ++k) {
              s.Add(sign * scale * (1 + i * 0x1p-26), 1 + j * 0x1p-26,
                    sign * scale * (1 + k * 0x1p-26));
            }
          }
        }
      }
    }
    return s.Padded();
  }();
  return set;
}

// Masks c < 0 of every pattern of 8 lanes, of 24 lanes all true or all
// false, and of 24 lanes with one lane true or one lane false, in each
// position; true lanes from negative values, false ones from NaNs, zeros
// and positive values. a and b run through the special values.
const OperandSet& MaskPatterns() {
  static const OperandSet set = [] {
    const std::vector<double> special = SpecialValues();
    const double yes[] = {-1.0, -INFINITY, -0x1p-1074, -0x1.fffffffffffffp+1023};
    const double no[] = {1.0,      FromBits(0x7FF8000000000000ull), 0.0, -0.0,
                         INFINITY, FromBits(0xFFF8000000000000ull)};
    std::vector<bool> truth;
    for (bool all : {true, false}) truth.insert(truth.end(), kLongestRegister, all);
    for (int position = 0; position < kLongestRegister; ++position) {
      for (bool one : {true, false}) {
        for (int lane = 0; lane < kLongestRegister; ++lane)
          truth.push_back((lane == position) == one);
      }
    }
    for (int pattern = 0; pattern < 256; ++pattern) {
      for (int lane = 0; lane < 8; ++lane) truth.push_back((pattern >> lane) & 1);
    }
    OperandSet s;
    const size_t count = special.size();
    for (size_t k = 0; k < truth.size(); ++k) {
      s.Add(special[k % count], special[(3 * k + 1) % count],
            truth[k] ? yes[k % (sizeof yes / sizeof yes[0])] : no[k % (sizeof no / sizeof no[0])]);
    }
    return s.Padded();
  }();
  return set;
}

OperandSet IntegerPairs(bool below_2_to_63) {
  std::vector<double> values;
  for (uint64_t x : IntegerValues()) {
    if (!below_2_to_63 || x < 0x8000000000000000ull) values.push_back(FromBits(x));
  }
  return Pairs(values);
}

const OperandSet& Integers() {
  static const OperandSet set = IntegerPairs(false);
  return set;
}

const OperandSet& IntegersBelow2To63() {
  static const OperandSet set = IntegerPairs(true);
  return set;
}

// One page the process may read and write between two it may not: an array
// at the page's start or end faults on any access before or after it.
class GuardedPage {
 public:
  GuardedPage() : size_(sysconf(_SC_PAGESIZE)) {
    void* p = mmap(nullptr, 3 * size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) std::abort();
    base_ = static_cast<char*>(p);
    if (mprotect(base_, size_, PROT_NONE) != 0 ||
        mprotect(base_ + 2 * size_, size_, PROT_NONE) != 0) {
      std::abort();
    }
  }
  ~GuardedPage() { munmap(base_, 3 * size_); }
  GuardedPage(const GuardedPage&) = delete;
  GuardedPage& operator=(const GuardedPage&) = delete;

  double* begin() const { return reinterpret_cast<double*>(base_ + size_); }
  double* end() const { return begin() + doubles(); }
  int64_t doubles() const { return size_ / static_cast<int64_t>(sizeof(double)); }

 private:
  int64_t size_;
  char* base_;
};

// The gathers' tables, each a whole guarded page: a table of doubles, of
// pairs and of records, each entry's doubles distinct, a record's fourth
// double a NaN that no gather returns.
struct Tables {
  GuardedPage table, pairs, records;
  int64_t table_entries() const { return table.doubles(); }
  int64_t pair_entries() const { return pairs.doubles() / 2; }
  int64_t record_entries() const { return records.doubles() / lanes::kRecordDoubles; }
  Tables() {
    for (int64_t k = 0; k < table_entries(); ++k) table.begin()[k] = k + 0.5;
    for (int64_t k = 0; k < pair_entries(); ++k) {
      pairs.begin()[2 * k] = k + 0.25;
      pairs.begin()[2 * k + 1] = -(k + 0.75);
    }
    for (int64_t k = 0; k < record_entries(); ++k) {
      double* record = records.begin() + lanes::kRecordDoubles * k;
      for (int field = 0; field < lanes::kRecordDoubles; ++field) {
        record[field] = field < 3 ? 1000.0 * k + field : FromBits(0x7FF8BAD000000000ull + k);
      }
    }
  }
};

const Tables& TheTables() {
  static const Tables tables;
  return tables;
}

// Indexes of a table of `entries`: its first and last entries, their
// neighbours and its middle, each in every lane of a register of every
// shape, then others spread over the table.
OperandSet IndexesOf(int64_t entries) {
  const uint64_t kinds[] = {0, uint64_t(entries - 1), 1, uint64_t(entries - 2),
                            uint64_t(entries / 2)};
  constexpr int kKinds = sizeof kinds / sizeof kinds[0];
  OperandSet set;
  for (int group = 0; group < kKinds; ++group) {
    for (int lane = 0; lane < kLongestRegister; ++lane) {
      const double index = FromBits(kinds[(lane + group) % kKinds]);
      set.Add(index, index);
    }
  }
  double_bits::Random random{25};
  for (int k = 0; k < 4 * kLongestRegister; ++k) {
    const double index = FromBits(random.Next() % uint64_t(entries));
    set.Add(index, index);
  }
  return set.Padded();
}

const OperandSet& TableIndexes() {
  static const OperandSet set = IndexesOf(TheTables().table_entries());
  return set;
}
const OperandSet& PairIndexes() {
  static const OperandSet set = IndexesOf(TheTables().pair_entries());
  return set;
}
const OperandSet& RecordIndexes() {
  static const OperandSet set = IndexesOf(TheTables().record_entries());
  return set;
}

// How a path's results are held against the scalar path's.
enum class Compare {
  kBits,           // lane by lane
  kNaNsEither,     // lane by lane, but of two NaN operands either may come back, quieted
  kWholeRegister,  // every lane of register j as the scalar path's lane j
  kAnyOfRegister,  // in each lane, whether some lane of its register is 1
  kAllOfRegister,  // in each lane, whether every lane of its register is 1
  kNoScalar,       // the scalar lane type does not have it (MultiplyAdd)
};

struct Case {
  Operation operation;
  const char* name;
  const OperandSet& (*operands)();
  Compare compare;
};

const Case kCases[] = {
    {Operation::kSplat, "Splat", SpecialPairs, Compare::kWholeRegister},
    {Operation::kSplatBits, "SplatBits", Integers, Compare::kWholeRegister},
    {Operation::kLoadStore, "Load, AsBits, AsDoubles, Store", SpecialPairs, Compare::kBits},
    {Operation::kAdd, "+", SpecialPairs, Compare::kNaNsEither},
    {Operation::kSubtract, "-", SpecialPairs, Compare::kNaNsEither},
    {Operation::kMultiply, "*", SpecialPairs, Compare::kNaNsEither},
    {Operation::kDivide, "/", SpecialPairs, Compare::kNaNsEither},
    {Operation::kTwoProductHigh, "TwoProduct's high part", ProductPairs, Compare::kBits},
    {Operation::kTwoProductLow, "TwoProduct's low part", ProductPairs, Compare::kBits},
    {Operation::kMultiplyAdd, "MultiplyAdd", SpecialTriples, Compare::kNoScalar},
    {Operation::kMultiplySubtractExact, "MultiplySubtractExact", ExactDifferences, Compare::kBits},
    {Operation::kMin, "Min", SpecialPairs, Compare::kBits},
    {Operation::kMax, "Max", SpecialPairs, Compare::kBits},
    {Operation::kLess, "<", SpecialPairs, Compare::kBits},
    {Operation::kLessEqual, "<=", SpecialPairs, Compare::kBits},
    {Operation::kGreater, ">", SpecialPairs, Compare::kBits},
    {Operation::kGreaterEqual, ">=", SpecialPairs, Compare::kBits},
    {Operation::kEqual, "==", SpecialPairs, Compare::kBits},
    {Operation::kAnd, "mask &", SpecialPairs, Compare::kBits},
    {Operation::kOr, "mask |", SpecialPairs, Compare::kBits},
    {Operation::kAny, "Any", MaskPatterns, Compare::kAnyOfRegister},
    {Operation::kAll, "All", MaskPatterns, Compare::kAllOfRegister},
    {Operation::kSelect, "Select", MaskPatterns, Compare::kBits},
    {Operation::kBitsAdd, "Bits +", Integers, Compare::kBits},
    {Operation::kBitsSubtract, "Bits -", Integers, Compare::kBits},
    {Operation::kBitsAnd, "Bits &", Integers, Compare::kBits},
    {Operation::kBitsOr, "Bits |", Integers, Compare::kBits},
    {Operation::kBitsLess, "Bits <", IntegersBelow2To63, Compare::kBits},
    {Operation::kShiftRight1, "ShiftRight 1", Integers, Compare::kBits},
    {Operation::kShiftRight52, "ShiftRight 52", Integers, Compare::kBits},
    {Operation::kShiftRight63, "ShiftRight 63", Integers, Compare::kBits},
    {Operation::kShiftLeft1, "ShiftLeft 1", Integers, Compare::kBits},
    {Operation::kShiftLeft52, "ShiftLeft 52", Integers, Compare::kBits},
    {Operation::kShiftLeft63, "ShiftLeft 63", Integers, Compare::kBits},
    {Operation::kGather, "Gather", TableIndexes, Compare::kBits},
    {Operation::kGatherPairHigh, "GatherPair's high", PairIndexes, Compare::kBits},
    {Operation::kGatherPairLow, "GatherPair's low", PairIndexes, Compare::kBits},
    {Operation::kGatherRecordFirst, "GatherRecord's first", RecordIndexes, Compare::kBits},
    {Operation::kGatherRecordSecond, "GatherRecord's second", RecordIndexes, Compare::kBits},
    {Operation::kGatherRecordThird, "GatherRecord's third", RecordIndexes, Compare::kBits},
};

const Case& CaseOf(Operation operation) {
  for (const Case& c : kCases) {
    if (c.operation == operation) return c;
  }
  std::abort();
}

// A lane type alone, or three registers of it as one.
enum class Shape { kOne, kThree };
const Shape kShapes[] = {Shape::kOne, Shape::kThree};

const char* NameOf(Shape shape) {
  return shape == Shape::kOne ? "one register" : "three registers";
}

// The results of one case on one path: false if the lane type lacks the
// operation.
bool Results(const LaneContractPath& path, Shape shape, const Case& c, std::vector<double>* out) {
  const OperandSet& set = c.operands();
  const Tables& tables = TheTables();
  const lane_contract::Operands in{
      set.a.data(),         set.b.data(),         set.c.data(),          set.size(),
      tables.table.begin(), tables.pairs.begin(), tables.records.begin()};
  const int width = shape == Shape::kOne ? path.width : 3 * path.width;
  const bool splat = c.compare == Compare::kWholeRegister;
  out->assign(set.size() * (splat ? width : 1), FromBits(0x7FF8DEAD00000000ull));
  return (shape == Shape::kOne ? path.apply : path.apply_triple)(c.operation, in, out->data());
}

// Compares lane k of a case's results with what it should be, counting the
// differences and reporting the first few.
struct Differences {
  const Case& c;
  Shape shape;
  int count = 0;
  void Check(bool same, int64_t k, double got, double expected) {
    if (same || ++count > 5) return;
    const OperandSet& set = c.operands();
    ADD_FAILURE() << c.name << " (" << NameOf(shape) << ") at " << k << ", operands "
                  << Hex(set.a[k]) << ", " << Hex(set.b[k]) << ", " << Hex(set.c[k]) << ": "
                  << Hex(got) << ", not " << Hex(expected);
  }
  void CheckBits(int64_t k, double got, double expected) {
    Check(BitsOf(got) == BitsOf(expected), k, got, expected);
  }
};

class LaneTypeOnPath : public ::testing::TestWithParam<LaneContractPath> {
 protected:
  // The paths are in order (cpu/cpu_path.h): those up to the best one run.
  void SetUp() override {
    if (GetParam().path > cpu_path::BestPathForThisCpu()) GTEST_SKIP() << "path not on this CPU";
  }
  const LaneContractPath& path() const { return GetParam(); }
  int WidthOf(Shape shape) const { return shape == Shape::kOne ? path().width : 3 * path().width; }
};

// Every operation the scalar lane type has, on both shapes, against the
// scalar path's lanes.
TEST_P(LaneTypeOnPath, SameBitsAsScalarPath) {
  const LaneContractPath& scalar = lane_contract::LaneContractPathOf(cpu_path::Path::kScalar);
  for (const Case& c : kCases) {
    if (c.compare == Compare::kNoScalar) continue;
    std::vector<double> expected;
    ASSERT_TRUE(Results(scalar, Shape::kOne, c, &expected)) << c.name;
    const OperandSet& set = c.operands();
    for (Shape shape : kShapes) {
      std::vector<double> got;
      ASSERT_TRUE(Results(path(), shape, c, &got)) << c.name;
      const int width = WidthOf(shape);
      Differences differences{c, shape};
      for (int64_t k = 0; k < set.size(); ++k) {
        switch (c.compare) {
          case Compare::kBits: differences.CheckBits(k, got[k], expected[k]); break;
          case Compare::kNaNsEither:
            if (std::isnan(set.a[k]) && std::isnan(set.b[k])) {
              differences.Check(BitsOf(got[k]) == BitsOf(Quieted(set.a[k])) ||
                                    BitsOf(got[k]) == BitsOf(Quieted(set.b[k])),
                                k, got[k], expected[k]);
            } else {
              differences.CheckBits(k, got[k], expected[k]);
            }
            break;
          case Compare::kWholeRegister:
            for (int lane = 0; lane < width; ++lane) {
              differences.CheckBits(k, got[k * width + lane], expected[k]);
            }
            break;
          case Compare::kAnyOfRegister:
          case Compare::kAllOfRegister: {
            const int64_t first = k / width * width;
            bool any = false, all = true;
            for (int64_t lane = first; lane < first + width; ++lane) {
              any = any || expected[lane] == 1.0;
              all = all && expected[lane] == 1.0;
            }
            const bool answer = c.compare == Compare::kAnyOfRegister ? any : all;
            differences.CheckBits(k, got[k], answer ? 1.0 : 0.0);
            break;
          }
          case Compare::kNoScalar: break;
        }
      }
      EXPECT_EQ(differences.count, 0) << c.name << " (" << NameOf(shape) << ")";
    }
  }
}

// Min and Max as minpd and maxpd: a where a < b (a > b), else b, bits and
// all: b when either is NaN (Min(NaN, 1) is 1, Min(1, sNaN) that sNaN
// unquieted), b of two equal values (Min(+0, -0) is -0).
TEST_P(LaneTypeOnPath, MinAndMaxFollowTheX86Rule) {
  const OperandSet& set = SpecialPairs();
  for (const bool is_min : {true, false}) {
    const Case& c = CaseOf(is_min ? Operation::kMin : Operation::kMax);
    for (Shape shape : kShapes) {
      std::vector<double> got;
      ASSERT_TRUE(Results(path(), shape, c, &got));
      Differences differences{c, shape};
      for (int64_t k = 0; k < set.size(); ++k) {
        const double a = set.a[k], b = set.b[k];
        double rule = b;
        if (!std::isnan(a) && !std::isnan(b) && (is_min ? a < b : a > b)) rule = a;
        differences.CheckBits(k, got[k], rule);
      }
      EXPECT_EQ(differences.count, 0) << c.name << " (" << NameOf(shape) << ")";
    }
  }
}

// TwoProduct, MultiplySubtractExact and MultiplyAdd as one fused operation
// rounds them (std::fma): hi + lo the exact product, the exact difference,
// the product and sum rounded once.
TEST_P(LaneTypeOnPath, ProductsAreThoseOfOneFusedOperation) {
  for (Shape shape : kShapes) {
    std::vector<double> hi, lo;
    ASSERT_TRUE(Results(path(), shape, CaseOf(Operation::kTwoProductHigh), &hi));
    ASSERT_TRUE(Results(path(), shape, CaseOf(Operation::kTwoProductLow), &lo));
    const OperandSet& products = ProductPairs();
    Differences high{CaseOf(Operation::kTwoProductHigh), shape};
    Differences low{CaseOf(Operation::kTwoProductLow), shape};
    for (int64_t k = 0; k < products.size(); ++k) {
      const double a = products.a[k], b = products.b[k];
      high.CheckBits(k, hi[k], a * b);
      low.CheckBits(k, lo[k], std::fma(a, b, -(a * b)));
    }
    EXPECT_EQ(high.count + low.count, 0) << NameOf(shape);

    std::vector<double> differences_got;
    const Case& exact = CaseOf(Operation::kMultiplySubtractExact);
    ASSERT_TRUE(Results(path(), shape, exact, &differences_got));
    const OperandSet& set = exact.operands();
    Differences differences{exact, shape};
    for (int64_t k = 0; k < set.size(); ++k) {
      differences.CheckBits(k, differences_got[k], std::fma(set.a[k], set.b[k], -set.c[k]));
    }
    EXPECT_EQ(differences.count, 0) << NameOf(shape);

    const Case& fused = CaseOf(Operation::kMultiplyAdd);
    std::vector<double> sums;
    if (!Results(path(), shape, fused, &sums)) continue;
    const OperandSet& triples = fused.operands();
    Differences sum_differences{fused, shape};
    for (int64_t k = 0; k < triples.size(); ++k) {
      const double expected = std::fma(triples.a[k], triples.b[k], triples.c[k]);
      // Which NaN comes back is the processor's.
      sum_differences.Check(
          std::isnan(expected) ? std::isnan(sums[k]) : BitsOf(sums[k]) == BitsOf(expected), k,
          sums[k], expected);
    }
    EXPECT_EQ(sum_differences.count, 0) << NameOf(shape);
  }
}

// Any and All answer for the whole register: three registers' for three.
TEST_P(LaneTypeOnPath, AnyAndAllAnswerForTheWholeRegister) {
  const OperandSet& set = MaskPatterns();
  for (Shape shape : kShapes) {
    const int width = WidthOf(shape);
    for (Operation operation : {Operation::kAny, Operation::kAll}) {
      const Case& c = CaseOf(operation);
      std::vector<double> got;
      ASSERT_TRUE(Results(path(), shape, c, &got));
      Differences differences{c, shape};
      for (int64_t first = 0; first < set.size(); first += width) {
        bool any = false, all = true;
        for (int64_t k = first; k < first + width; ++k) {
          any = any || set.c[k] < 0;
          all = all && set.c[k] < 0;
        }
        const bool answer = operation == Operation::kAny ? any : all;
        for (int64_t k = first; k < first + width; ++k) {
          differences.CheckBits(k, got[k], answer ? 1.0 : 0.0);
        }
      }
      EXPECT_EQ(differences.count, 0) << c.name << " (" << NameOf(shape) << ")";
    }
  }
}

// Select moves the chosen lane's bits, NaN payloads and signs included.
TEST_P(LaneTypeOnPath, SelectMovesTheChosenBits) {
  const Case& c = CaseOf(Operation::kSelect);
  const OperandSet& set = c.operands();
  for (Shape shape : kShapes) {
    std::vector<double> got;
    ASSERT_TRUE(Results(path(), shape, c, &got));
    Differences differences{c, shape};
    for (int64_t k = 0; k < set.size(); ++k) {
      differences.CheckBits(k, got[k], set.c[k] < 0 ? set.a[k] : set.b[k]);
    }
    EXPECT_EQ(differences.count, 0) << NameOf(shape);
  }
}

// The gathers return their entries, up to the last of a table that ends its
// page (a read past it would fault), and never a record's fourth double.
TEST_P(LaneTypeOnPath, GathersReturnTheirEntriesUpToTheTablesEnd) {
  const Tables& tables = TheTables();
  struct Gathered {
    Operation operation;
    const double* base;
    int stride;
    int field;
  };
  const Gathered gathers[] = {
      {Operation::kGather, tables.table.begin(), 1, 0},
      {Operation::kGatherPairHigh, tables.pairs.begin(), 2, 0},
      {Operation::kGatherPairLow, tables.pairs.begin(), 2, 1},
      {Operation::kGatherRecordFirst, tables.records.begin(), lanes::kRecordDoubles, 0},
      {Operation::kGatherRecordSecond, tables.records.begin(), lanes::kRecordDoubles, 1},
      {Operation::kGatherRecordThird, tables.records.begin(), lanes::kRecordDoubles, 2},
  };
  for (const Gathered& g : gathers) {
    const Case& c = CaseOf(g.operation);
    const OperandSet& set = c.operands();
    for (Shape shape : kShapes) {
      std::vector<double> got;
      ASSERT_TRUE(Results(path(), shape, c, &got));
      Differences differences{c, shape};
      for (int64_t k = 0; k < set.size(); ++k) {
        differences.CheckBits(k, got[k], g.base[g.stride * BitsOf(set.a[k]) + g.field]);
      }
      EXPECT_EQ(differences.count, 0) << c.name << " (" << NameOf(shape) << ")";
    }
  }
}

// LoadFirst: lanes [0, count) from p, p[count - 1] in every lane after
// them, nothing read outside p[0 .. count): p at the start of its page and
// p + count at the end of it.
TEST_P(LaneTypeOnPath, LoadFirstRepeatsTheLastLoadedLane) {
  const int width = path().width;
  GuardedPage page;
  for (int count = 1; count <= width; ++count) {
    for (double* p : {page.begin(), page.end() - count}) {
      for (int k = 0; k < count; ++k) p[k] = -(k + 1) * 1.25;
      p[0] = FromBits(0xFFF4000000000123ull);  // a signalling NaN, loaded as it is
      double lanes[kLongestRegister];
      path().load_first(p, count, lanes);
      for (int lane = 0; lane < width; ++lane) {
        const double expected = p[lane < count ? lane : count - 1];
        EXPECT_EQ(BitsOf(lanes[lane]), BitsOf(expected))
            << "lane " << lane << " of " << count
            << (p == page.begin() ? ", p at the page's start" : ", p + count at its end");
      }
    }
  }
}

// StoreFirst: lanes [0, count) to p, nothing else written: not the
// doubles around p, nor past the end of a page that p + count ends.
TEST_P(LaneTypeOnPath, StoreFirstWritesNothingPastCount) {
  const int width = path().width;
  const double guard = FromBits(0x7FF8600D00000000ull);
  double lanes[kLongestRegister];
  for (int lane = 0; lane < width; ++lane) lanes[lane] = 10.0 + lane;
  GuardedPage page;
  for (int count = 1; count <= width; ++count) {
    constexpr int kBefore = 3;
    double* around = page.begin();
    const int span = kBefore + width + 3;
    for (int k = 0; k < span; ++k) around[k] = guard;
    path().store_first(lanes, around + kBefore, count);
    for (int k = 0; k < span; ++k) {
      const int lane = k - kBefore;
      const double expected = lane >= 0 && lane < count ? lanes[lane] : guard;
      EXPECT_EQ(BitsOf(around[k]), BitsOf(expected))
          << "double " << lane << " from p, count " << count;
    }
    double* at_end = page.end() - count;
    path().store_first(lanes, at_end, count);
    for (int lane = 0; lane < count; ++lane) EXPECT_EQ(at_end[lane], lanes[lane]);
  }
}

// PackOnePixel, for lane types of 3 to 8 lanes: the three values in lanes
// 0, 1 and 2, the third again after them; UnpackOnePixel each of them in
// every lane of its register.
TEST_P(LaneTypeOnPath, PackOnePixelPutsThreeValuesInTheFirstLanes) {
  const int width = path().width;
  const double three[3] = {FromBits(0xFFF80000000000A1ull), -0.0, 0x1p-1074};
  double packed[kLongestRegister];
  double unpacked[3 * kLongestRegister];
  if (!path().pack_one_pixel(three, packed, unpacked)) {
    EXPECT_LT(width, 3) << "a register of 3 lanes or more packs a lone pixel";
    return;
  }
  for (int lane = 0; lane < width; ++lane) {
    EXPECT_EQ(BitsOf(packed[lane]), BitsOf(three[lane < 3 ? lane : 2])) << "lane " << lane;
  }
  for (int value = 0; value < 3; ++value) {
    for (int lane = 0; lane < width; ++lane) {
      EXPECT_EQ(BitsOf(unpacked[value * width + lane]), BitsOf(three[value]))
          << "value " << value << ", lane " << lane;
    }
  }
}

INSTANTIATE_FOR_EACH_PATH(LaneTypeOnPath, lane_contract::kLaneContractPaths);

}  // namespace
