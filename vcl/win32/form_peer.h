#pragma once

#include <memory>

#include "vcl/form.h"
#include "vcl/win32/accessibility.h"
#include "vcl/win32/peer.h"

namespace vcl::win32 {

// A form's top-level window, of a window class registered under the form's
// class name. The event loop hands it each message first (PreTranslate),
// so that the keys the form has rules for reach the form before the
// dialog navigation; it tells the form where the focus went and puts the
// focus where the form says.
class TWin32FormPeer : public TPeerOf<TWin32Peer, TFormPeer> {
 public:
  TWin32FormPeer(TWin32Backend& backend, TForm& form);
  ~TWin32FormPeer() override;

  TForm& Form() const { return static_cast<TForm&>(Control()); }
  static TWin32FormPeer* OfWindow(HWND window);

  void Show(bool maximized, bool minimized) override;
  void Hide() override;
  bool Visible() const override;
  void ChildrenCreated() override;
  void Announce(const std::string& text) override;
  // The hidden window that holds the last announcement.
  HWND AnnouncementRegion() const { return FAnnouncer->Region(); }

  // Gives the form the keys it has rules for: Tab and Shift+Tab, Enter,
  // Up and Down, letters and digits, plain or with Alt. True if the form
  // used the key: the message is then dropped, before the dialog
  // navigation and before it could become a character.
  bool PreTranslate(const MSG& message);
  // Tells the form which control holds the focus now, if it is in this window.
  void ReportFocus();

 protected:
  void SyncActiveControl() override;
  void SyncText() override;
  void SyncBounds() override { PlaceFrame(); }
  UINT OwnDpi() const override { return FDpi; }

 private:
  static HWND CreateFrame(const TForm& form);
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // The window that the form's active control takes the focus in, or the
  // frame itself when no control has it (keys still reach the form then).
  HWND FocusWindow() const;
  HWND WindowOf(const TControl* control) const;
  // Moves the frame into the usable area of the screen it is on.
  void KeepFrameOnScreen();
  // The frame at the form's designed place and size, at the window's DPI.
  void PlaceFrame();
  // The program's icon on the window, at the sizes for its DPI.
  void ShowIcons();
  // Shows the window and its controls at `dpi` in the frame `suggested`
  // (WM_DPICHANGED).
  void ChangeDpi(UINT dpi, const RECT& suggested);

  std::unique_ptr<TAnnouncer> FAnnouncer;
  UINT FDpi = 0;
  bool FUserSized = false;  // the user has dragged the frame to a size of their own
  HICON FIcons[2] = {};     // ICON_SMALL, ICON_BIG: the window's own, at its DPI
  // Alt with a letter pressed a button: the Alt key's release must not
  // then open the system menu.
  bool FAcceleratorUsed = false;
};

}  // namespace vcl::win32
