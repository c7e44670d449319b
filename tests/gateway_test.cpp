// The gateway both plug-ins share: argument count, class, storage and shape
// checks in their order of precedence, and the result array it makes.
#include <string.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/host_session.h"

namespace host_session {
namespace {

// ExpectFailure passes these texts on as the message a failed call must give. Each belongs to one
// check, so the text also shows which check rejected the call when an input breaks several rules
// at once.
const char kCountMessage[] = "Exactly one input argument required.\n";
const char kClassMessage[] = "Input data has to be double.\n";
const char kSparseMessage[] = "Input data has to be a full matrix, not a sparse one.\n";

// Only the colour space name depends on the plug-in: kVorlisk gives "sRGB", every other value
// "Lab".
std::string ShapeMessage(Deliverable which) {
  return std::string(which == Deliverable::kVorlisk ? "sRGB" : "Lab") +
         " input image has to be a [H, W, 3] matrix or a [H*W 3] matrix.\n";
}

// Mid-range values that every kernel converts without complaint.
std::vector<double> Filler(size_t count) {
  std::vector<double> data(count);
  // Alternates 0.25 and 0.75, so three elements are 0.25, 0.75, 0.25; a count of zero gives an
  // empty vector.
  for (size_t k = 0; k < count; ++k) data[k] = 0.25 + 0.5 * double(k % 2);
  return data;
}

size_t Product(const std::vector<int>& dims) {
  size_t count = 1;
  // The product is unsigned, so overflow wraps instead of being undefined, and a zero dimension
  // makes it zero wherever it stands. For {2147483647, 2147483647, 2147483647, 0} the partial
  // product wraps, the last factor gives 0, and Filler allocates nothing.
  for (int d : dims) count *= size_t(d);
  return count;
}

class GatewayTest : public ::testing::TestWithParam<Deliverable> {
 protected:
  // A failing call leaves no result, creates no array and leaks none.
  void ExpectFailure(const std::vector<const mxArray*>& args, const std::string& message) {
    // Zero arrays created is stricter than no leak: the call must be rejected before the result is
    // made, not free it afterwards.
    ExpectFailedCall(GetParam(), args, message, /*arrays_created=*/0);
  }
};

TEST_P(GatewayTest, ArgumentCountOtherThanOneIsRejectedFirst) {
  Array good = MakeDouble({1, 3}, Filler(3));
  // Wrong in both class and shape, so either later check would report it if it ran before the
  // count check.
  Array text = MakeArray(kCharClass, {2, 2});
  ExpectFailure({}, kCountMessage);
  ExpectFailure({good.get(), good.get()}, kCountMessage);
  // Wrong class and wrong shape do not matter when the count is wrong.
  ExpectFailure({text.get(), text.get(), text.get()}, kCountMessage);
}

TEST_P(GatewayTest, EveryClassButDoubleIsRejected) {
  const int classes[] = {kSingleClass, kInt8Class,   kUint8Class,  kInt16Class,   kUint16Class,
                         kInt32Class,  kUint32Class, kInt64Class,  kUint64Class,  kLogicalClass,
                         kCharClass,   kCellClass,   kStructClass, kFunctionClass};
  for (int class_id : classes) {
    SCOPED_TRACE("class " + std::to_string(class_id));
    // A valid image shape, and a wrong one: the class test comes first.
    Array image = MakeArray(class_id, {5, 3});
    // Four dimensions are a shape error for a double array, so getting the class message here
    // proves the order.
    Array bad_shape = MakeArray(class_id, {2, 2, 3, 2});
    ExpectFailure({image.get()}, kClassMessage);
    ExpectFailure({bad_shape.get()}, kClassMessage);
  }
}

// The three arrays fix the order class, storage, shape: a sparse 3 by 5 double still gets the
// sparse message, and a sparse logical gets the class message.
TEST_P(GatewayTest, SparseStorageIsRejectedAfterTheClassTest) {
  Array sparse_double(standin_CreateSparse(5, 3, 2, 0, 0));
  Array sparse_logical(standin_CreateSparse(5, 3, 2, 0, 1));
  Array sparse_wrong_shape(standin_CreateSparse(3, 5, 2, 0, 0));
  ExpectFailure({sparse_double.get()}, kSparseMessage);
  ExpectFailure({sparse_wrong_shape.get()}, kSparseMessage);
  ExpectFailure({sparse_logical.get()}, kClassMessage);
}

TEST_P(GatewayTest, ShapesOtherThanImagesAndPixelListsAreRejected) {
  // A last dimension of 3 is not enough, as {2, 4, 1, 3} shows, and being empty does not excuse a
  // wrong shape, as {0, 0} shows.
  const std::vector<std::vector<int>> shapes = {
      {3, 5},
      {4, 4},
      {6, 1},
      {2, 4, 4},
      {2, 4, 1, 3},
      {2, 2, 3, 2},
      {1, 1, 1, 3},
      {0, 0},
      // Empty, although the other dimensions' product overflows 64 bits.
      {2147483647, 2147483647, 2147483647, 0}};
  for (const auto& dims : shapes) {
    SCOPED_TRACE(::testing::PrintToString(dims));
    Array input = MakeDouble(dims, Filler(Product(dims)));
    ExpectFailure({input.get()}, ShapeMessage(GetParam()));
  }
}

TEST_P(GatewayTest, ImagesAndPixelListsGiveADoubleResultOfTheSameShape) {
  // Images without pixels are valid and give an empty result, even when another dimension is the
  // largest 32-bit int.
  const std::vector<std::vector<int>> shapes = {{5, 3},
                                                {3, 3},
                                                {1, 3},
                                                {0, 3},
                                                {2, 4, 3},
                                                {1, 1, 3},
                                                {7, 1, 3},
                                                {0, 5, 3},
                                                {2147483647, 0, 3},
                                                {0, 2147483647, 3}};
  for (const auto& dims : shapes) {
    SCOPED_TRACE(::testing::PrintToString(dims));
    const std::vector<double> data = Filler(Product(dims));
    Array input = MakeDouble(dims, data);
    // Counted after the input is made, so the one extra live array expected below is the result
    // that outcome still holds.
    const long live_before = standin_LiveArrayCount();
    Outcome outcome = Call(GetParam(), {input.get()});
    // These two checks are ASSERTs because the lines below use the result, which a failed call
    // does not have.
    ASSERT_FALSE(outcome.failed) << outcome.message;
    ASSERT_NE(outcome.result, nullptr);
    EXPECT_EQ(outcome.arrays_created, 1);
    EXPECT_EQ(standin_LiveArrayCount(), live_before + 1);
    EXPECT_EQ(Dimensions(outcome.result.get()), Dimensions(input.get()));
    EXPECT_EQ(mxGetClassID(outcome.result.get()), kDoubleClass);
    EXPECT_FALSE(mxIsComplex(outcome.result.get()));
    EXPECT_FALSE(mxIsSparse(outcome.result.get()));
    // The input is only read.
    EXPECT_EQ(Data(input.get()), data);
    // Two empty vectors compare equal, so only an input with pixels can show that the values were
    // converted rather than copied.
    if (!data.empty()) { EXPECT_NE(Data(outcome.result.get()), data); }
  }
}

TEST_P(GatewayTest, ResultIsMadeEvenWhenNoResultIsAskedFor) {
  Array input = MakeDouble({2, 3}, Filler(6));
  // With nlhs at 0 the result must still be handed back, since the host can store it as the
  // default answer.
  Outcome outcome = Call(GetParam(), {input.get()}, /*nlhs=*/0);
  ASSERT_FALSE(outcome.failed) << outcome.message;
  ASSERT_NE(outcome.result, nullptr);
  EXPECT_EQ(Dimensions(outcome.result.get()), (std::vector<int>{2, 3}));
}

TEST_P(GatewayTest, ComplexInputIsConvertedFromItsRealPartIntoARealResult) {
  Array plain = MakeDouble({2, 3}, Filler(6));
  Array complex = MakeArray(kDoubleClass, {2, 3}, /*complex=*/true);
  memcpy(mxGetPr(complex.get()), mxGetPr(plain.get()), 6 * sizeof(double));
  // The imaginary part is nonzero so that a kernel mixing it in would give values different from
  // those of the plain input.
  for (int k = 0; k < 6; ++k) mxGetPi(complex.get())[k] = 7;
  Outcome from_plain = Call(GetParam(), {plain.get()});
  Outcome from_complex = Call(GetParam(), {complex.get()});
  ASSERT_FALSE(from_complex.failed) << from_complex.message;
  EXPECT_FALSE(mxIsComplex(from_complex.result.get()));
  // The comparison is exact, without tolerance: both inputs hold the same real values, so the
  // results must match.
  EXPECT_EQ(Data(from_complex.result.get()), Data(from_plain.result.get()));
}

// Runs each test above once per plug-in, with the plug-in's name as the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(BothPlugins, GatewayTest,
                         ::testing::Values(Deliverable::kVorlisk, ShippedTamberin()),
                         [](const auto& info) { return std::string(Name(info.param)); });

}  // namespace
}  // namespace host_session
