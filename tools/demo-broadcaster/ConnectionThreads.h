// One thread per connection, at most a fixed number at once: live listeners
// hold their connection for as long as they listen, so a fixed pool would let
// a few listeners starve every other request. At the cap the accepting thread
// waits for a connection to end (further clients wait in the listen backlog).
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace demo {

class ConnectionThreads : public httplib::TaskQueue {
 public:
  explicit ConnectionThreads(int cap) : cap_(cap) {}
  ~ConnectionThreads() override { shutdown(); }

  void enqueue(std::function<void()> fn) override {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return active_ < cap_; });
    Reap();
    ++active_;
    auto done = std::make_shared<bool>(false);
    threads_.push_back({std::thread([this, done, task = std::move(fn)] {
                          task();
                          const std::lock_guard end(mutex_);
                          *done = true;
                          --active_;
                          idle_.notify_all();
                        }),
                        done});
  }

  void shutdown() override {
    std::list<Worker> all;
    {
      const std::lock_guard lock(mutex_);
      all.swap(threads_);
    }
    for (auto& worker : all)
      if (worker.thread.joinable()) worker.thread.join();
  }

 private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<bool> done;
  };

  // Joins the threads that have finished; called with the mutex held.
  void Reap() {
    for (auto it = threads_.begin(); it != threads_.end();) {
      if (*it->done) {
        it->thread.join();
        it = threads_.erase(it);
      } else {
        ++it;
      }
    }
  }

  const int cap_;
  std::mutex mutex_;
  std::condition_variable idle_;
  int active_ = 0;
  std::list<Worker> threads_;
};

}  // namespace demo
