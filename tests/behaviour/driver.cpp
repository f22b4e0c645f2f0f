/*
 * Checks the condition before each pump, so a condition already true returns at once; otherwise it
 * pumps in 10 ms slices until the deadline.
 */
#include "driver.h"

#include <chrono>

bool TDriver::WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    Pump(10);
  }
}
