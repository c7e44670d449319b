// Arrays beyond the 32-bit range and larger than the machine's memory, and
// multi-megapixel images, through the deliverables. The stand-in host
// reserves large data blocks without committing them and puts an
// inaccessible page right after each and before its first page
// (standin/mx.h), so:
// - a call that touches only a few pages of a 60 GB array is cheap;
// - a read or write just outside an array faults at once;
// - a test can make one page of an input inaccessible, so that the kernel
//   faults when it gets there, and look at the result at that moment: which
//   values the kernel wrote, and which pages of the result it touched.
// A kernel that computed n = H*W or a plane offset k*n + i in 32 bits would
// convert nothing (n wraps negative), or read and write far outside the
// arrays (the offsets wrap), and fail these tests.
#include <signal.h>
#include <stdint.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/host_session.h"
#include "tests/support/lab_model.h"

namespace host_session {
namespace {

const char kRangeMessage[] = "sRGB input image has to be in the interval [0 1].\n";
const char kStoppedMessage[] = "stopped at the inaccessible page\n";

size_t PageSize() { return size_t(sysconf(_SC_PAGESIZE)); }

int64_t PixelCount(const std::vector<int>& dims) {
  return int64_t(dims[0]) * (dims.size() == 3 ? int64_t(dims[1]) : 1);
}

std::string Shape(const std::vector<int>& dims) { return ::testing::PrintToString(dims); }

// Shapes whose element count exceeds 2^31 - 1: n itself beyond 32 bits, and
// n within 32 bits but 2n (the third plane's offset) beyond.
const std::vector<std::vector<int>> kBeyond32Bits = {
    {50000, 50000, 3}, {32768, 40000, 3}, {2147483647, 3}};

TEST(LargeArrayTest, TheHostReservesWithoutCommittingAndGuardsBothEnds) {
  // 60 GB, more than a test machine's memory and swap, of which the test
  // touches three pages.
  Array huge = MakeArray(kDoubleClass, {50000, 50000, 3});
  ASSERT_NE(huge, nullptr);
  double* data = mxGetPr(huge.get());
  const size_t count = mxGetNumberOfElements(huge.get());
  data[0] = 1;
  data[count - 1] = 2;
  EXPECT_EQ(data[count / 2], 0.0);
  EXPECT_DEATH(data[count] = 3, "");
  // The block ends at a page boundary, so it may start inside its first
  // page; the byte before that page is inaccessible.
  char* first_page =
      reinterpret_cast<char*>(reinterpret_cast<uintptr_t>(data) / PageSize() * PageSize());
  EXPECT_DEATH(first_page[-1] = 3, "");
}

// The benchmarks' kept block (standin_KeepFreedBlocks): the next array of
// the same size gets the freed block back, zeroed and still guarded; one of
// another size does not.
TEST(LargeArrayTest, AKeptBlockComesBackZeroedAndGuarded) {
  standin_KeepFreedBlocks(1);
  const std::vector<int> dims = {1024, 1024, 3};  // 24 MiB: a mapped block
  double* freed;
  size_t count;
  {
    Array first = MakeArray(kDoubleClass, dims);
    freed = mxGetPr(first.get());
    count = mxGetNumberOfElements(first.get());
    std::fill(freed, freed + count, 7.0);
  }
  Array again = MakeArray(kDoubleClass, dims);
  EXPECT_EQ(mxGetPr(again.get()), freed);
  EXPECT_TRUE(std::all_of(freed, freed + count, [](double v) { return v == 0.0; }));
  EXPECT_DEATH(freed[count] = 3, "");
  Array other = MakeArray(kDoubleClass, {1024, 1025, 3});
  EXPECT_NE(mxGetPr(other.get()), freed);
  standin_KeepFreedBlocks(0);
}

TEST(LargeArrayTest, RangeFailureAtTheFirstPixelIsFoundInEveryPlane) {
  // Pixel 0's G or B component is outside [0, 1]; it sits at element n or
  // 2n (2n beyond 32 bits in every shape, n in two of them). Only a kernel
  // that finds it there raises the range message, after touching a few
  // pages.
  for (const auto& dims : kBeyond32Bits) {
    for (int plane : {1, 2}) {
      SCOPED_TRACE(Shape(dims) + " plane " + std::to_string(plane));
      Array input = MakeArray(kDoubleClass, dims);
      ASSERT_NE(input, nullptr);
      mxGetPr(input.get())[plane * PixelCount(dims)] = plane == 1 ? 2.0 : -0.5;
      ExpectFailedCall(Deliverable::kVorlisk, {input.get()}, kRangeMessage,
                       /*arrays_created=*/1);
    }
  }
}

// What the fault handler saw when the kernel reached the inaccessible page.
struct StopRecord {
  uintptr_t guard_begin = 0;
  uintptr_t guard_end = 0;
  int64_t n = 0;
  int64_t pixels = 0;  // pixels before the page: converted, if all is well
  bool stopped = false;
  uintptr_t dst = 0;                     // the result's data address
  std::vector<double> written;           // its first pixels, planar
  std::vector<unsigned char> residency;  // its pages, from the one of dst[0]
  size_t result_pages = 0;
  int mincore_status = -1;
};

// The handler's only way to its record; set only while a call runs.
StopRecord* g_stop = nullptr;

void OnFault(int, siginfo_t* info, void*) {
  const uintptr_t address = reinterpret_cast<uintptr_t>(info->si_addr);
  StopRecord* stop = g_stop;
  if (stop == nullptr || address < stop->guard_begin || address >= stop->guard_end) {
    // Some other fault: let it crash the test.
    signal(SIGSEGV, SIG_DFL);
    return;
  }
  stop->stopped = true;
  const mxArray* result = standin_OpenCallArray(0);
  if (result != nullptr) {
    const double* dst = mxGetPr(result);
    stop->dst = reinterpret_cast<uintptr_t>(dst);
    for (int k = 0; k < 3; ++k) {
      for (int64_t i = 0; i < stop->pixels; ++i) {
        stop->written[size_t(k * stop->pixels + i)] = dst[k * stop->n + i];
      }
    }
    const size_t page = PageSize();
    const uintptr_t first = stop->dst / page * page;
    const size_t span = stop->dst - first + size_t(3 * stop->n) * sizeof(double);
    stop->result_pages = std::min((span + page - 1) / page, stop->residency.size());
    stop->mincore_status =
        mincore(reinterpret_cast<void*>(first), stop->result_pages * page, stop->residency.data());
  }
  // End the call as the host's error operation does; the host disposes of
  // the result. The fault is synchronous, inside the kernel, which holds no
  // lock, so the host's error path may run here although it allocates (the
  // reason ThreadSanitizer, which flags that, does not run these tests).
  standin_FailCall(kStoppedMessage);
}

// Fills the first pixels of each plane with value(i, k), makes the page
// after them in the first plane inaccessible and runs the call, which must
// stop there.
template <typename Value>
StopRecord RunUntilInaccessiblePage(Deliverable plugin, const std::vector<int>& dims, Value value) {
  StopRecord stop;
  Array input = MakeArray(kDoubleClass, dims);
  if (input == nullptr) {
    ADD_FAILURE() << "no input array";
    return stop;
  }
  double* src = mxGetPr(input.get());
  const size_t page = PageSize();
  stop.n = PixelCount(dims);
  stop.guard_begin = (reinterpret_cast<uintptr_t>(src) / page + 1) * page;
  stop.guard_end = stop.guard_begin + page;
  stop.pixels = int64_t((stop.guard_begin - reinterpret_cast<uintptr_t>(src)) / sizeof(double));
  for (int k = 0; k < 3; ++k) {
    for (int64_t i = 0; i < stop.pixels; ++i) src[k * stop.n + i] = value(i, k);
  }
  stop.written.assign(size_t(3 * stop.pixels), -12345.0);
  stop.residency.assign(size_t(3 * stop.n) * sizeof(double) / page + 2, 0);

  EXPECT_EQ(mprotect(reinterpret_cast<void*>(stop.guard_begin), page, PROT_NONE), 0);
  struct sigaction action = {}, previous = {};
  action.sa_sigaction = OnFault;
  // SA_NODEFER: the handler leaves by longjmp, which keeps the signal mask.
  action.sa_flags = SA_SIGINFO | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  sigaction(SIGSEGV, &action, &previous);
  g_stop = &stop;
  const long live_before = standin_LiveArrayCount();
  Outcome outcome = Call(plugin, {input.get()});
  g_stop = nullptr;
  sigaction(SIGSEGV, &previous, nullptr);
  mprotect(reinterpret_cast<void*>(stop.guard_begin), page, PROT_READ | PROT_WRITE);

  EXPECT_TRUE(stop.stopped) << "the kernel never reached pixel " << stop.pixels;
  EXPECT_NE(stop.dst, 0u) << "no result while the call ran";
  EXPECT_TRUE(outcome.failed);
  EXPECT_EQ(outcome.message, stop.stopped ? kStoppedMessage : "");
  EXPECT_EQ(outcome.result, nullptr);
  EXPECT_EQ(standin_LiveArrayCount(), live_before);
  return stop;
}

// The fast kernels read up to this many pixels before they write any of
// them (Vorlisk's blocks: 16 registers on AVX2, 8 on AVX-512,
// kRuvelloBlockPixels in kernels/kernel_loops_isa.h), so the block that
// holds the inaccessible page's first pixel is not written; every earlier
// block is.
constexpr int64_t kWidestBlock = 64;

// Pixels certainly converted when the kernel stopped: all whole blocks
// before the inaccessible page.
int64_t PixelsOfWholeBlocks(const StopRecord& stop) {
  return stop.pixels / kWidestBlock * kWidestBlock;
}

// The result's pages that hold the first `pixels` pixels of the three planes.
std::set<size_t> PlaneStartPages(const StopRecord& stop, int64_t pixels) {
  const size_t page = PageSize();
  const uintptr_t first = stop.dst / page * page;
  std::set<size_t> pages;
  for (int k = 0; k < 3 && pixels > 0; ++k) {
    const uintptr_t begin = stop.dst + uintptr_t(k * stop.n) * sizeof(double);
    const uintptr_t last = begin + uintptr_t(pixels - 1) * sizeof(double);
    for (uintptr_t p = begin / page; p <= last / page; ++p) pages.insert(p - first / page);
  }
  return pages;
}

// Only the result's pages that hold the first pixels of the three planes
// were written (those of the whole blocks at least, those of all pixels
// before the stop at most): every write went where 64-bit plane offsets put
// it.
void ExpectOnlyThePlaneStartsWritten(const StopRecord& stop) {
  ASSERT_EQ(stop.mincore_status, 0);
  std::set<size_t> resident;
  for (size_t p = 0; p < stop.result_pages; ++p) {
    if (stop.residency[p] & 1) resident.insert(p);
  }
  const std::set<size_t> at_least = PlaneStartPages(stop, PixelsOfWholeBlocks(stop));
  const std::set<size_t> at_most = PlaneStartPages(stop, stop.pixels);
  EXPECT_TRUE(std::includes(resident.begin(), resident.end(), at_least.begin(), at_least.end()))
      << ::testing::PrintToString(resident);
  EXPECT_TRUE(std::includes(at_most.begin(), at_most.end(), resident.begin(), resident.end()))
      << ::testing::PrintToString(resident);
}

// Lab values over the whole range and beyond, with the special values.
double LabValue(int64_t i, int k) {
  const double values[] = {50, -10, 120, 7.9996247999999985, 0, -0.0, 100, 1e5, -300, 0.5};
  return values[size_t(i + 3 * k) % (sizeof(values) / sizeof(values[0]))] + 0.25 * double(i % 7);
}

// sRGB values in [0, 1], the ends and the transfer threshold included.
double UnitValue(int64_t i, int k) { return double((i * 7 + k * 13) % 101) / 100.0; }

TEST(LargeArrayTest, ConversionWritesExactlyWhere64BitOffsetsSay) {
  struct Case {
    Deliverable plugin;
    double (*value)(int64_t, int);
  };
  const Case cases[] = {{Deliverable::kVorlisk, UnitValue},
                        {Deliverable::kTamberin, LabValue},
                        {Deliverable::kTamberinLimited, LabValue}};
  for (const Case& c : cases) {
    for (const auto& dims : kBeyond32Bits) {
      SCOPED_TRACE(std::string(Name(c.plugin)) + " " + Shape(dims));
      const StopRecord stop = RunUntilInaccessiblePage(c.plugin, dims, c.value);
      if (!stop.stopped || stop.dst == 0) continue;
      ExpectOnlyThePlaneStartsWritten(stop);
      for (int64_t i = 0; i < stop.pixels; ++i) {
        const lab_model::Pixel in{c.value(i, 0), c.value(i, 1), c.value(i, 2)};
        const lab_model::Pixel expected =
            c.plugin == Deliverable::kVorlisk
                ? lab_model::Forward(in)
                : lab_model::Inverse(in, c.plugin == Deliverable::kTamberinLimited);
        const lab_model::Pixel written{stop.written[size_t(i)],
                                       stop.written[size_t(stop.pixels + i)],
                                       stop.written[size_t(2 * stop.pixels + i)]};
        // Pixels of the block that met the page are converted or untouched
        // (the host's new result holds zeros).
        const bool untouched = written == lab_model::Pixel{0.0, 0.0, 0.0};
        if (i >= PixelsOfWholeBlocks(stop) && untouched) continue;
        ASSERT_TRUE(lab_model::Close(written, expected))
            << "pixel " << i << ": " << ::testing::PrintToString(written);
      }
    }
  }
}

// Multi-megapixel images: each of them fills its arrays up to the guard
// page right after them.
const std::vector<int> kMegapixels = {1024, 2048, 3};

TEST(LargeArrayTest, ARangeFailureAtTheFirstOrLastPixelOfAMegapixelImageEndsTheCall) {
  const int64_t n = PixelCount(kMegapixels);
  struct Case {
    int64_t pixel;
    int plane;
  };
  for (const Case& bad_at : {Case{0, 1}, Case{n - 1, 2}}) {
    {
      const int64_t bad = bad_at.pixel;
      const int plane = bad_at.plane;
      SCOPED_TRACE("pixel " + std::to_string(bad) + " plane " + std::to_string(plane));
      Array input = MakeArray(kDoubleClass, kMegapixels);
      double* src = mxGetPr(input.get());
      for (int64_t k = 0; k < 3 * n; ++k) src[k] = UnitValue(k % n, int(k / n));
      src[plane * n + bad] = plane == 1 ? -1e-300 : 1.0000001;
      ExpectFailedCall(Deliverable::kVorlisk, {input.get()}, kRangeMessage,
                       /*arrays_created=*/1);
    }
  }
}

TEST(LargeArrayTest, AMegapixelImageIsConvertedInFull) {
  const int64_t n = PixelCount(kMegapixels);
  for (Deliverable plugin : {Deliverable::kVorlisk, Deliverable::kTamberin}) {
    SCOPED_TRACE(Name(plugin));
    double (*value)(int64_t, int) = plugin == Deliverable::kVorlisk ? UnitValue : LabValue;
    Array input = MakeArray(kDoubleClass, kMegapixels);
    double* src = mxGetPr(input.get());
    for (int64_t k = 0; k < 3 * n; ++k) src[k] = value(k % n, int(k / n));
    Outcome outcome = Call(plugin, {input.get()});
    ASSERT_FALSE(outcome.failed) << outcome.message;
    ASSERT_EQ(Dimensions(outcome.result.get()), kMegapixels);
    const double* dst = mxGetPr(outcome.result.get());
    for (int64_t i = 0; i < n; ++i) {
      const lab_model::Pixel in{src[i], src[n + i], src[2 * n + i]};
      const lab_model::Pixel expected =
          plugin == Deliverable::kVorlisk ? lab_model::Forward(in) : lab_model::Inverse(in, false);
      const lab_model::Pixel out{dst[i], dst[n + i], dst[2 * n + i]};
      ASSERT_TRUE(lab_model::Close(out, expected)) << "pixel " << i;
    }
  }
}

}  // namespace
}  // namespace host_session
