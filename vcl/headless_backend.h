#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "vcl/backend.h"

namespace vcl {

// A backend with no window system: its peers show nothing, and the
// resources are what the caller put in. For tools that read layouts at build
// time and for tests of the core's own rules (the library vcl_headless).
class THeadlessBackend : public TBackend {
 public:
  THeadlessBackend();

  std::map<std::string, std::string> Resources;
  // The last error box asked for, and what happens while it is "up".
  std::string LastErrorTitle, LastError;
  std::function<void()> WhileErrorShown;
  // What the forms announced, oldest first.
  std::vector<std::string> Announcements;

  std::optional<std::string> Resource(std::string_view name) const override;
  std::string ExecutablePath() const override { return "headless"; }
  TShowState LaunchShowState() const override { return TShowState::Normal; }
  // There is no loop: nothing would ever wake it.
  void RunLoop() override {}
  void Quit() override {}
  void ShowError(const std::string& title, const std::string& message, std::function<void()> closed) override;
};

}  // namespace vcl
