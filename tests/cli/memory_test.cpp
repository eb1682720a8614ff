// A failed allocation anywhere in a run is reported, never an abort. This
// test binary's operator new can be told to fail once, at the n-th
// allocation from then on; unarmed, it is malloc.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "calc/exit_status.h"
#include "cli/command.h"
#include "run_calc.h"

namespace {

std::atomic<long> allocations_to_failure{-1};  // -1: never
std::atomic<bool> failed{false};

}  // namespace

void* operator new(std::size_t size) {
  if (allocations_to_failure.load() >= 0 && allocations_to_failure.fetch_sub(1) == 0) {
    failed = true;
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// GCC takes these for a mismatch of new and free; here they are the pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// The library's temporary buffers (std::stable_sort) ask without throwing;
// they too must come from this malloc, to meet the free above.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace kolbrant::cli {
namespace {

// Standard error as the program has it: writing to it allocates nothing.
class FixedSink : public std::streambuf {
 public:
  FixedSink() { setp(chars_, chars_ + sizeof chars_); }
  std::string text() const { return std::string(pbase(), pptr()); }

 private:
  char chars_[4096];
};

TEST(Memory, AFailedAllocationAnywhereInARunIsReportedWithStatus2) {
  const std::vector<std::vector<std::string_view>> runs = {
      {"--csv"}, {"L", "TL1=800"}, {"--trace", "Z"}, {"--help"}};
  const std::string schedule = "id,shape,TL1,note\nKZ1,L,800,\"a, b\"\nKZ2,T,x,\nKZ3,十,700,\n";
  for (const auto& args : runs) {
    int failures = 0;
    for (long n = 0;; ++n) {
      std::istringstream in(schedule);
      std::ostringstream out;
      FixedSink err_text;
      std::ostream err(&err_text);
      failed = false;
      allocations_to_failure = n;
      const int status = run(args, {in, out, err, false});
      allocations_to_failure = -1;
      if (!failed) break;  // the run needed fewer than n allocations
      ++failures;
      EXPECT_EQ(status, kExitMalformed) << args[0] << ", allocation " << n;
      EXPECT_EQ(testing::lines_of(err_text.text()).back(), "kolbrant-calc: out of memory")
          << args[0] << ", allocation " << n;
    }
    EXPECT_GT(failures, 3) << args[0];
  }
}

}  // namespace
}  // namespace kolbrant::cli
