#pragma once

#include "vcl/form.h"
#include "vcl/win32/win32_peer.h"

namespace vcl::win32 {

// A form's top-level window, of a window class registered under the form's
// class name. The event loop hands it each message first (PreTranslate),
// so that the keys the form has rules for reach the form before the
// dialog navigation; it tells the form where the focus went.
class TWin32FormPeer : public TWin32PeerOf<TFormPeer> {
 public:
  TWin32FormPeer(TWin32Backend& backend, TForm& form);

  TForm& Form() const { return static_cast<TForm&>(Control()); }
  static TWin32FormPeer* OfWindow(HWND window);

  void Show(bool maximized, bool minimized) override;
  void Hide() override;
  bool Visible() const override;
  void ChildrenCreated() override;

  // Gives the form the keys it has rules for: Enter, Up and Down, and
  // Alt with a letter or digit. True if the form used the key: the message
  // is then dropped.
  bool PreTranslate(const MSG& message);
  // Tells the form which control holds the focus now, if it is in this window.
  void ReportFocus();

 protected:
  void Sync(TChange what) override;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  static void RegisterWindowClass(const std::wstring& name);
  // On activation, puts the focus back where it was (at first: on the
  // first tab stop), as a dialog does.
  void RestoreFocus();
  HWND DefaultButton() const;

  HWND FSavedFocus = nullptr;
  // Alt with a letter pressed a button: the Alt key's release must not
  // then open the system menu.
  bool FAcceleratorUsed = false;
};

}  // namespace vcl::win32
