#pragma once

#include "vcl/win32/win_api.h"

#include <string>
#include <vector>

#include "vcl/control.h"
#include "vcl/control_peer.h"
#include "vcl/geometry.h"

namespace vcl::win32 {

class TWin32Backend;

// What every Win32 peer shares: one window, kept in step with its control's
// place, size, enablement, visibility, text, font and colour. The window
// reports raw input to the control; the control applies the rules.
//
// Each peer's constructor makes its window first, already inside its
// parent's container (CreateChild), hands it to this base and ends with
// SyncAll.
class TWin32Peer {
 public:
  TWin32Peer(TWin32Backend& backend, TControl& control, HWND window);
  virtual ~TWin32Peer();
  TWin32Peer(const TWin32Peer&) = delete;
  TWin32Peer& operator=(const TWin32Peer&) = delete;

  HWND Handle() const { return FHandle; }
  // The window that children are placed in.
  virtual HWND Container() const { return FHandle; }
  // The window that takes the focus when the control is given it.
  virtual HWND FocusTarget() const { return FHandle; }
  TControl& Control() const { return FControl; }
  TWin32Backend& Backend() const { return FBackend; }
  void Changed(TChange what) { Sync(what); }

  // The DPI of the window the control sits on (its form's), at which its
  // designed place, size and font are shown.
  UINT Dpi() const { return DpiOf(FHandle); }
  static UINT DpiOf(HWND window);
  // A designed length, and a length on screen in designed units.
  int Scaled(int designed) const;
  int Designed(int onScreen) const;
  // The form's window has moved to a screen of another DPI: the control's
  // font, place and size follow.
  virtual void DpiChanged();

  // What the parent window hears about one of this control's windows.
  virtual void Command(HWND, WORD) {}
  virtual bool Notify(const NMHDR&, LRESULT&) { return false; }
  // A brush for the window's background, having set the colours on `dc`;
  // nullptr leaves the window's defaults.
  virtual HBRUSH ControlColor(HDC) { return nullptr; }
  // The brush of the control's own colour.
  HBRUSH BackgroundBrush();

  // The peer whose control owns `window`, or nullptr.
  static TWin32Peer* Of(HWND window);
  static TWin32Peer* Of(const TControl& control);
  // Hands a container window's notifications (WM_COMMAND, WM_NOTIFY,
  // WM_CTLCOLOR*) to the peer of the child they are about. False if the
  // message is none of those or no peer takes it.
  static bool Route(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // Lets a container window of the system's classes (a group box) route
  // its children's notifications.
  static void RouteChildrenOf(HWND window);

  // Something a peer's own window answers before its class does: true if
  // it took the message, with its result.
  using TMessageHook = bool (*)(TWin32Peer& peer, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                LRESULT& result);
  // Puts `hook` in front of the window procedure of `window`, which must be
  // the peer's own window (Handle()); what no hook takes goes on to the
  // window's class.
  static void Hook(HWND window, TMessageHook hook);
  // What the class of the peer's hooked window does with a message, for a
  // hook that adds to it (draws over what the class has painted).
  LRESULT Native(UINT message, WPARAM wParam, LPARAM lParam) const {
    return CallWindowProcW(FNativeProc, FHandle, message, wParam, lParam);
  }

 protected:
  // A window of `windowClass` for `control`, in its parent's container at
  // its place, enabled and shown as the control is, with `text` (what
  // SyncText would give it). Throws as MakeWindow does.
  static HWND CreateChild(TWin32Backend& backend, const TControl& control, const wchar_t* windowClass,
                          const std::wstring& text, DWORD style, DWORD exStyle = 0);
  // A further child window of `parent` (a radio item), belonging to this
  // control. Throws as MakeWindow does.
  HWND CreateItem(HWND parent, const wchar_t* windowClass, const std::wstring& text, DWORD style);
  // Destroys a window of this control's (a radio item), having taken the
  // peer off it, so that nothing that the window's end sets off finds the
  // peer through it.
  static void DestroyItem(HWND window);
  // Destroys the control's window now, before what a derived peer keeps
  // for it (its pictures) is freed.
  void DestroyHandle();
  // Brings everything over from the control (kInitialChanges).
  void SyncAll();

  virtual void Sync(TChange what);
  virtual void SyncText();
  // The window's text, set unless the window was made with it.
  void SetNativeText(const std::wstring& text);
  virtual void SyncTabStop();
  virtual void ApplyAutoSize() {}
  // ApplyAutoSize where the control takes the size of its text.
  void FitToText();
  // A top-level window's own DPI (a form's), 0 for a child's, which is
  // its top-level window's.
  virtual UINT OwnDpi() const { return 0; }
  // The windows the font goes to: the control's own, by default.
  virtual void ApplyFont(HFONT font);
  HFONT FontHandle() const { return FFont; }
  // The size `text` takes in the control's font, its "&" marks read as
  // the controls read them.
  SIZE TextExtent(const std::wstring& text) const;

 private:
  void Adopt(HWND window);
  static LRESULT CALLBACK HookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  TWin32Backend& FBackend;
  TControl& FControl;
  HWND FHandle = nullptr;
  HFONT FFont = nullptr;
  HBRUSH FBrush = nullptr;
  bool FOwnsBrush = false;
  bool FSyncingAll = false;
  // The window's own procedure once hooked, and the hooks, in order.
  WNDPROC FNativeProc = nullptr;
  std::vector<TMessageHook> FHooks;
};

// Glue: a peer that is also the library's peer interface.
template <class TInterface = TControlPeer>
class TWin32PeerOf : public TInterface, public TWin32Peer {
 public:
  using TWin32Peer::TWin32Peer;
  void Changed(TChange what) override { TWin32Peer::Changed(what); }
};

// CreateWindowExW for one of `control`'s windows, in this module. If the
// system makes none, throws the core's EWindowError naming the control,
// `windowClass` and the system's reason (GetLastError's text): a peer is
// never left without its window.
HWND MakeWindow(const TControl& control, DWORD exStyle, const wchar_t* windowClass, const wchar_t* text, DWORD style,
                const TRect& at, HWND parent, HMENU id);

void SetStyleBit(HWND window, LONG_PTR bit, bool on);
// Where a child window is, in its parent's client area.
TRect PlacedAt(HWND window);
// A caption as the system's controls show it: its mark as one "&".
std::wstring MarkedCaption(const TControl& control);

}  // namespace vcl::win32
