#pragma once

#include "vcl/win32/win_api.h"

#include <string>

namespace vcl {
class TControl;
}

namespace vcl::win32 {

// Gives `window`, which shows no text of its own (an arrow pair), the
// accessible name the core has for `control` as its window text, which is
// where the system's accessibility proxies read a control's name. Answered
// when asked, so that it follows a caption that changes (the direction
// swaps "Plaintext" and "Ciphertext"). `window` is the peer's own window
// of `control` (Handle()).
void NameAfterControl(HWND window, const TControl& control);

// Where a form's announcements go (TFormPeer::Announce). A hidden child
// window of the form holds the latest text and raises the live-region
// event on itself, which screen readers read out without the focus
// moving; where the system has UI Automation, the text also goes out as
// its notification. uiautomationcore.dll is loaded on the first
// announcement, so that the program imports no more than it did and a
// system without it still announces through the event.
class TAnnouncer {
 public:
  explicit TAnnouncer(HWND form);
  ~TAnnouncer();
  TAnnouncer(const TAnnouncer&) = delete;
  TAnnouncer& operator=(const TAnnouncer&) = delete;

  void Announce(const std::string& text);
  // The window that holds what was said last.
  HWND Region() const { return FRegion; }

 private:
  void Notify(const std::wstring& text);

  HWND FRegion = nullptr;
  bool FTriedAutomation = false;
  HMODULE FAutomation = nullptr;
  HMODULE FStrings = nullptr;  // oleaut32, for the BSTRs the notification takes
};

}  // namespace vcl::win32
