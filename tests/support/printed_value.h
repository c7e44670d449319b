// Comparison with published values that are given to a number of digits:
// a value printed as "53.3890" stands for anything within half a unit of its
// last digit (5e-5 here); "-5.6e-8" for anything within 5e-10 of -5.6e-8.
#ifndef TESTS_SUPPORT_PRINTED_VALUE_H
#define TESTS_SUPPORT_PRINTED_VALUE_H

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include <gtest/gtest.h>

namespace host_session {

inline double HalfUnitOfLastDigit(const std::string& printed) {
  const size_t exponent_at = printed.find_first_of("eE");
  const std::string mantissa = printed.substr(0, exponent_at);
  const int exponent =
      exponent_at == std::string::npos ? 0 : atoi(printed.c_str() + exponent_at + 1);
  const size_t point = mantissa.find('.');
  const int decimals =
      point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
  return 0.5 * pow(10.0, exponent - decimals);
}

inline ::testing::AssertionResult MatchesPrinted(double actual, const char* printed) {
  const double expected = strtod(printed, nullptr);
  const double tolerance = HalfUnitOfLastDigit(printed) * (1 + 1e-9);
  if (fabs(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << actual << " is not " << printed << " (within " << tolerance << ")";
}

}  // namespace host_session

#endif  // TESTS_SUPPORT_PRINTED_VALUE_H
