// Both plug-ins called from many threads at once, each thread on its own
// arrays, successes and failures mixed: every outcome must be bit-equal to
// the same call made alone. Run under ThreadSanitizer by the tsan preset, it
// also shows that the plug-ins and the stand-in's per-call state share
// nothing between threads.
#include <string.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/host_session.h"

namespace host_session {
namespace {

constexpr int kThreads = 16;
constexpr int kRounds = 40;

struct Job {
  Deliverable plugin;
  std::vector<Array> args;
};

struct Result {
  bool failed = false;
  std::string message;
  std::vector<int> dims;
  std::vector<double> data;
  int arrays_created = 0;
};

// Bit-equal, NaN payloads included.
bool SameResult(const Result& a, const Result& b) {
  return a.failed == b.failed && a.message == b.message && a.dims == b.dims &&
         a.arrays_created == b.arrays_created && a.data.size() == b.data.size() &&
         (a.data.empty() ||
          memcmp(a.data.data(), b.data.data(), a.data.size() * sizeof(double)) == 0);
}

Result RunJob(const Job& job) {
  std::vector<const mxArray*> handles;
  for (const Array& arg : job.args) handles.push_back(arg.get());
  Outcome outcome = Call(job.plugin, handles);
  Result result;
  result.failed = outcome.failed;
  result.message = outcome.message;
  result.arrays_created = outcome.arrays_created;
  if (outcome.result) {
    result.dims = Dimensions(outcome.result.get());
    result.data = Data(outcome.result.get());
  }
  return result;
}

Array RandomImage(std::mt19937_64& random, std::vector<int> dims, double low, double high) {
  size_t count = 1;
  for (int d : dims) count *= size_t(d);
  std::uniform_real_distribution<double> value(low, high);
  std::vector<double> data(count);
  for (double& v : data) v = value(random);
  return MakeDouble(dims, data);
}

// Each thread's own calls: conversions of both plug-ins and each kind of
// failure, so that messages and accounting are exercised side by side.
std::vector<Job> JobsFor(int thread) {
  std::mt19937_64 random(1000 + thread);
  const int rows = 8 + thread;
  std::vector<Job> jobs;
  auto add = [&](Deliverable plugin, Array arg) {
    Job job{plugin, {}};
    job.args.push_back(std::move(arg));
    jobs.push_back(std::move(job));
  };
  add(Deliverable::kVorlisk, RandomImage(random, {rows, 40, 3}, 0, 1));
  add(Deliverable::kTamberin, RandomImage(random, {rows, 40, 3}, -20, 120));
  add(Deliverable::kTamberinLimited, RandomImage(random, {rows * 40, 3}, -150, 150));
  Array out_of_range = RandomImage(random, {rows, 30, 3}, 0, 1);
  mxGetPr(out_of_range.get())[(thread * 37) % (rows * 30 * 3)] = 1.25;
  add(Deliverable::kVorlisk, std::move(out_of_range));
  add(Deliverable::kTamberin, MakeArray(kSingleClass, {rows, 3}));
  add(Deliverable::kVorlisk, RandomImage(random, {rows, 4}, 0, 1));
  jobs.push_back(Job{thread % 2 ? Deliverable::kVorlisk : Deliverable::kTamberin, {}});
  return jobs;
}

// Runs before any other call of the process: the first calls, which ask the
// CPU for the path and keep the answer, race from every thread at once (the
// kept word must be a clean atomic race, which ThreadSanitizer checks here)
// and still give the serial results.
TEST(ConcurrencyTest, FirstCallsOfTheProcessRaceAndGiveTheSerialResults) {
  std::vector<std::vector<Job>> jobs;
  for (int t = 0; t < kThreads; ++t) jobs.push_back(JobsFor(t));
  std::vector<Result> first(kThreads);
  std::atomic<int> waiting{kThreads};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      waiting.fetch_sub(1);
      while (waiting.load() > 0) {}
      first[t] = RunJob(jobs[t][t % 2]);  // Vorlisk or Tamberin, as the first call
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_TRUE(SameResult(first[t], RunJob(jobs[t][t % 2]))) << "thread " << t;
  }
}

TEST(ConcurrencyTest, CallsFromManyThreadsGiveTheSerialResults) {
  std::vector<std::vector<Job>> jobs;
  std::vector<std::vector<Result>> serial(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    jobs.push_back(JobsFor(t));
    for (const Job& job : jobs[t]) serial[t].push_back(RunJob(job));
  }
  // The jobs must include successes and every failure path.
  ASSERT_FALSE(serial[0][0].failed) << serial[0][0].message;
  ASSERT_TRUE(serial[0][3].failed);
  ASSERT_EQ(serial[0][3].arrays_created, 1);

  const long live_before = standin_LiveArrayCount();
  std::mutex mutex;
  std::condition_variable start;
  bool go = false;
  std::atomic<int> mismatches{0};
  std::vector<std::string> first_mismatch(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      {
        // All threads start together, so their calls overlap.
        std::unique_lock<std::mutex> lock(mutex);
        start.wait(lock, [&] { return go; });
      }
      for (int round = 0; round < kRounds; ++round) {
        for (size_t j = 0; j < jobs[t].size(); ++j) {
          if (!SameResult(RunJob(jobs[t][j]), serial[t][j])) {
            if (mismatches.fetch_add(1) == 0 || first_mismatch[t].empty()) {
              first_mismatch[t] = "round " + std::to_string(round) + " job " + std::to_string(j);
            }
          }
        }
      }
    });
  }
  {
    std::lock_guard<std::mutex> lock(mutex);
    go = true;
  }
  start.notify_all();
  for (std::thread& thread : threads) thread.join();

  EXPECT_EQ(mismatches.load(), 0);
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_TRUE(first_mismatch[t].empty()) << "thread " << t << ": " << first_mismatch[t];
  }
  EXPECT_EQ(standin_LiveArrayCount(), live_before);
}

}  // namespace
}  // namespace host_session
