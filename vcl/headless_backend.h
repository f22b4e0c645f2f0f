#pragma once

#include <functional>
#include <map>
#include <string>

#include "vcl/backend.h"

namespace vcl {

// A backend with no window system: its peers show nothing, and the
// resources are what the caller put in. For tools that read layouts at build
// time and for tests of the core's own rules.
class THeadlessBackend : public TBackend {
 public:
  std::map<std::string, std::string> Resources;
  // The last error box asked for, and what happens while it is "up".
  std::string LastErrorTitle, LastError;
  std::function<void()> WhileErrorShown;

  std::unique_ptr<TFormPeer> CreatePeer(TForm& control) override;
  std::unique_ptr<TControlPeer> CreatePeer(TPanel& control) override;
  std::unique_ptr<TControlPeer> CreatePeer(TGroupBox& control) override;
  std::unique_ptr<TControlPeer> CreatePeer(TLabel& control) override;
  std::unique_ptr<TControlPeer> CreatePeer(TStaticText& control) override;
  std::unique_ptr<TControlPeer> CreatePeer(TEdit& control) override;
  std::unique_ptr<TUpDownPeer> CreatePeer(TUpDown& control) override;
  std::unique_ptr<TControlPeer> CreatePeer(TRadioGroup& control) override;
  std::unique_ptr<TControlPeer> CreatePeer(TBitBtn& control) override;

  std::optional<std::string> Resource(std::string_view name) const override;
  std::string ExecutablePath() const override { return "headless"; }
  TShowState LaunchShowState() const override { return TShowState::Normal; }
  // There is no loop: nothing would ever wake it.
  void RunLoop() override {}
  void Quit() override {}
  void ShowError(const std::string& title, const std::string& message) override;
};

}  // namespace vcl
