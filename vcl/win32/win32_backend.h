#pragma once

#include "vcl/win32/win_api.h"

#include "vcl/backend.h"

namespace vcl::win32 {

// The native Win32 backend: peers on the system's own controls and the
// common controls (comctl32), the keyboard through the dialog navigation.
class TWin32Backend : public TBackend {
 public:
  TWin32Backend();

  std::unique_ptr<TFormPeer> CreatePeer(TForm& control) override;
  std::unique_ptr<TControlPeer> CreatePeer(TPanel& control) override;
  std::unique_ptr<TControlPeer> CreatePeer(TGroupBox& control) override;
  std::unique_ptr<TControlPeer> CreatePeer(TLabel& control) override;
  std::unique_ptr<TControlPeer> CreatePeer(TStaticText& control) override;
  std::unique_ptr<TControlPeer> CreatePeer(TEdit& control) override;
  std::unique_ptr<TUpDownPeer> CreatePeer(TUpDown& control) override;
  std::unique_ptr<TControlPeer> CreatePeer(TRadioGroup& control) override;
  std::unique_ptr<TControlPeer> CreatePeer(TBitBtn& control) override;

  // An RCDATA resource of the program file.
  std::optional<std::string> Resource(std::string_view name) const override;
  std::string ExecutablePath() const override;
  // From the process's start-up information.
  TShowState LaunchShowState() const override;
  void RunLoop() override;
  void Quit() override;
  void ShowError(const std::string& title, const std::string& message) override;
  void ReleaseInput() override;

  // Handles one message the way the event loop does: the form's keys
  // first, then the dialog navigation, then the window's own procedure.
  // For tests that pump messages themselves.
  void HandleMessage(MSG& message);

  // A child window identifier not yet given out.
  int NextControlId() { return FNextControlId++; }

 private:
  int FNextControlId = 100;  // clear of IDOK, IDCANCEL and the other dialog ids
};

}  // namespace vcl::win32
