#pragma once

#include "vcl/win32/win_api.h"

#include "vcl/backend.h"
#include "vcl/win32/accessibility.h"

namespace vcl::win32 {

// The native Win32 backend: peers on the system's own controls and the
// common controls (comctl32); the form's keys first, then the dialog
// navigation.
class TWin32Backend : public TBackend {
 public:
  TWin32Backend();
  ~TWin32Backend() override;
  TWin32Backend(const TWin32Backend&) = delete;
  TWin32Backend& operator=(const TWin32Backend&) = delete;

  // An RCDATA resource of the program file.
  std::optional<std::string> Resource(std::string_view name) const override;
  std::string ExecutablePath() const override;
  // From the process's start-up information.
  TShowState LaunchShowState() const override;
  void RunLoop() override;
  void Quit() override;
  // A message box owned by the program's shown form (none at a failed
  // start), which it keeps from input until the box is dismissed.
  void ShowError(const std::string& title, const std::string& message, std::function<void()> closed) override;
  void ReleaseInput() override;

  // Handles one message the way the event loop does: the form's keys
  // first, then the dialog navigation, then the window's own procedure.
  // For tests that pump messages themselves.
  void HandleMessage(MSG& message);

  // A child window identifier not yet given out.
  int NextControlId() { return FNextControlId++; }
  // What the controls hand screen readers.
  TAccessibleObjects& AccessibleObjects() { return FAccessibleObjects; }
  // A memory device context of the screen's kind to measure text in,
  // made on first use and kept until the backend goes, rather than one
  // made and freed for every measurement.
  HDC MeasuringContext();

 private:
  int FNextControlId = 100;  // clear of IDOK, IDCANCEL and the other dialog ids
  TAccessibleObjects FAccessibleObjects;
  HDC FMeasuring = nullptr;
};

}  // namespace vcl::win32
