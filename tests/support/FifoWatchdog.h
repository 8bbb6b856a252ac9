#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

/** Unblocks a reader stuck opening or reading a FIFO after a generous wait,
    so that a fault fails the test instead of hanging it. */
class FifoWatchdog
{
public:
    explicit FifoWatchdog (const juce::File& fifo)
        : thread ([this, path = fifo.getFullPathName().toStdString()] {
              std::unique_lock<std::mutex> lock (mutex);
              if (! wake.wait_for (lock, std::chrono::seconds (30), [this] { return done; }))
              {
                  hadToUnblock = true;
                  const int fd = ::open (path.c_str(), O_WRONLY);
                  if (fd >= 0)
                      ::close (fd);
              }
          })
    {
    }

    /** True when the reader needed the watchdog. */
    bool finish()
    {
        {
            std::lock_guard<std::mutex> lock (mutex);
            done = true;
        }
        wake.notify_one();
        thread.join();
        return hadToUnblock.load();
    }

private:
    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    std::atomic<bool> hadToUnblock { false };
    std::thread thread;
};
