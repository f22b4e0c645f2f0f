#pragma once

#include "vcl/edit.h"
#include "vcl/group_box.h"
#include "vcl/label.h"
#include "vcl/panel.h"
#include "vcl/static_text.h"
#include "vcl/win32/peer.h"

namespace vcl::win32 {

// A child window of the panel class: the raised bevel and, if it has one,
// its caption in the middle.
class TWin32PanelPeer : public TPeerOf<TWin32Peer> {
 public:
  TWin32PanelPeer(TWin32Backend& backend, TPanel& control);
  static const wchar_t* const kClassName;
  // Once per program, before the first panel.
  static void RegisterWindowClass();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Paint();
};

// A system group box; its children sit in its client coordinates.
class TWin32GroupBoxPeer : public TPeerOf<TWin32Peer> {
 public:
  TWin32GroupBoxPeer(TWin32Backend& backend, TGroupBox& control);
};

// Labels and static texts: a static text control that fits its size to
// its text, in the control's font colour.
class TWin32LabelPeer : public TPeerOf<TWin32Peer> {
 public:
  TWin32LabelPeer(TWin32Backend& backend, TControl& control);
  HBRUSH ControlColor(HDC dc) override;

 protected:
  void SyncText() override;
  void ApplyAutoSize() override;
};

// A display box: an edit control, created disabled when the layout says so.
class TWin32EditPeer : public TPeerOf<TWin32Peer> {
 public:
  TWin32EditPeer(TWin32Backend& backend, TEdit& control);

 protected:
  // A box shows its text as it is: no marks.
  void SyncText() override;
};

}  // namespace vcl::win32
