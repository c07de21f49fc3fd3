// Work shared out among the threads of the machine.
#pragma once

#include <algorithm>
#include <thread>
#include <vector>

// Shares the items 0..count-1 out in runs of consecutive items, one run to
// each of up to `threads` threads at once (0: as many as the machine runs
// at once), and calls work(begin, end) for each run on its thread; the
// caller's thread takes the first.  When each item's result depends on the
// item alone, the results are the same for any number of threads.  Without
// threads (a browser's build without them) the caller's does all.
template <class Work>
void ForEachRun(int count, int threads, Work&& work) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  threads = 1;
#else
  if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
#endif
  threads = std::clamp(threads, 1, std::max(count, 1));
  auto run = [&](int t) {
    int begin = static_cast<int>(static_cast<long long>(count) * t / threads);
    int end = static_cast<int>(static_cast<long long>(count) * (t + 1) / threads);
    if (begin < end) work(begin, end);
  };
  std::vector<std::thread> others;
  for (int t = 1; t < threads; t++) others.emplace_back(run, t);
  run(0);
  for (std::thread& t : others) t.join();
}
