#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "vcl/control_peer.h"
#include "vcl/geometry.h"
#include "vcl/types.h"

namespace vcl {

// Everything the component library needs from a window system beside the
// peers (TPeerFactory). One backend exists per toolkit; the application
// object owns the one in use.
class TBackend : public TPeerFactory {
 public:
  // A resource embedded in the program at build time, or nothing.
  virtual std::optional<std::string> Resource(std::string_view name) const = 0;
  // The full path of the running program file.
  virtual std::string ExecutablePath() const = 0;
  // How the launch asked the first window to show.
  virtual TShowState LaunchShowState() const = 0;

  // Runs the event loop until Quit.
  virtual void RunLoop() = 0;
  virtual void Quit() = 0;
  // A modal error box: while it is up, the program's windows take no
  // input. `closed` runs once it has been dismissed: before ShowError
  // returns where the toolkit blocks, later where it cannot (a page).
  virtual void ShowError(const std::string& title, const std::string& message, std::function<void()> closed) = 0;
  // Lets go of any input in progress (an arrow held down and repeating),
  // before a modal box takes the input away.
  virtual void ReleaseInput() {}

  // Runs `action` on behalf of a user's input; an exception that escapes it
  // goes to OnException instead of into the toolkit's event loop.
  void Deliver(const std::function<void()>& action) {
    try {
      action();
    } catch (...) {
      if (OnException) OnException(std::current_exception());
    }
  }
  std::function<void(std::exception_ptr)> OnException;
};

// Made by the backend linked into the program.
std::unique_ptr<TBackend> CreateDefaultBackend();

}  // namespace vcl
