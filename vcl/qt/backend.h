#pragma once

#include <functional>
#include <memory>
#include <string>

#include "vcl/backend.h"

class QApplication;

namespace vcl::qt {

// The Qt 6 Widgets backend. It uses the QApplication that exists when it is
// made, or makes and owns one.
class TQtBackend : public TBackend {
 public:
  // `launchShowState` tells how the launch asked the first window to show;
  // X11 and Wayland have no such request, so by default it is Normal.
  explicit TQtBackend(std::function<TShowState()> launchShowState = nullptr);
  ~TQtBackend() override;

  std::optional<std::string> Resource(std::string_view name) const override;
  std::string ExecutablePath() const override;
  TShowState LaunchShowState() const override;
  void RunLoop() override;
  void Quit() override;
  void ShowError(const std::string& title, const std::string& message, std::function<void()> closed) override;
  void ReleaseInput() override;

 private:
  // Qt keeps references to these for the application's lifetime. The
  // program takes no command line, so Qt sees only the program's name.
  std::string FProgramName;
  int FArgc = 1;
  char* FArgv[2] = {nullptr, nullptr};
  std::unique_ptr<QApplication> FOwnApplication;
  std::function<TShowState()> FLaunchShowState;
};

}  // namespace vcl::qt
