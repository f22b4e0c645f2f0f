#pragma once

#include "vcl/win32/win_api.h"

#include <string>

namespace vcl {
class TControl;
}

namespace vcl::win32 {

// Answers what MSAA clients (NVDA through oleacc; Narrator through UI
// Automation's bridge to it) ask of `window`, a display box or an arrow
// pair, with what the core says of `control`: its name (a box by its
// caption, an arrow pair like its box), its value (the letter, not 65) and
// its role (text, spin button). The answer is the system's own proxy for
// the window (WM_GETOBJECT), those three read from the control when asked,
// so that they follow the direction. An arrow pair, which shows no text
// (`namedByText`), also answers WM_GETTEXT with its name, which is where
// the system's other readers of a control's name look. `window` is the
// peer's own window of `control` (Handle()).
void AnswerForControl(HWND window, const TControl& control, bool namedByText);
// The objects that display boxes and arrow pairs hand MSAA clients
// (AnswerForControl): oleacc, with ole32 for the apartment an object goes
// out through and oleaut32 for its strings, is loaded on the first request,
// so that the program imports no more and starts no slower. One per
// backend.
class TAccessibleObjects {
 public:
  // WM_GETOBJECT's answer for `window`'s client area, or 0 to leave it to
  // the system.
  LRESULT ObjectFor(HWND window, WPARAM wParam);

 private:
  bool FTried = false;
  // CreateStdAccessibleObject, LresultFromObject, SysAllocString.
  HRESULT(WINAPI* FCreate)(HWND, LONG, REFIID, void**) = nullptr;
  LRESULT(WINAPI* FResult)(REFIID, WPARAM, LPUNKNOWN) = nullptr;
  BSTR(WINAPI* FAllocate)(const OLECHAR*) = nullptr;
};

// Tells MSAA clients that `event` (EVENT_OBJECT_NAMECHANGE,
// EVENT_OBJECT_VALUECHANGE) happened to `control`'s window, if it has one.
void NotifyChanged(DWORD event, const TControl* control);

// Where a form's announcements go (TFormPeer::Announce). A hidden child
// window of the form holds the latest text and raises the live-region
// event on itself, which screen readers read out without the focus
// moving; where the system has UI Automation, the text also goes out as
// its notification. uiautomationcore.dll is loaded on the first
// announcement, so that the program imports no more than it did and a
// system without it still announces through the event.
class TAnnouncer {
 public:
  // Throws EWindowError, naming `control` (the form), if its window
  // cannot be made.
  TAnnouncer(HWND form, const TControl& control);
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
