/*
 * Base of the native peers. It ties a control to its window, creates that window among its
 * parent's windows, and turns the core's change notices into native calls. A peer is found from
 * its window through a window property that Adopt sets and that is dropped before the window is
 * destroyed. Parent window procedures and the container subclass pass WM_COMMAND, WM_NOTIFY and
 * the colour requests through Route to the peer of the child that sent them. The peer owns a font
 * and a brush, which are made on demand and replaced when the control's font or colour changes.
 */
#include "vcl/win32/win32_peer.h"


#include "vcl/win32/text.h"
#include "vcl/win32/win32_backend.h"
#include "vcl/win_control.h"

namespace vcl::win32 {

namespace {

const wchar_t kPeerProperty[] = L"vcl.peer";

LRESULT CALLBACK ContainerSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR) {
  LRESULT result = 0;
  // Routed messages are handled first, so the group box's children reach their peers.
  if (TWin32Peer::Route(message, wParam, lParam, result)) return result;
  if (message == WM_ERASEBKGND) {
    // A group box paints its frame and caption only; the children need
    // the ground beneath them.
    if (TWin32Peer* peer = TWin32Peer::Of(window)) {
      RECT r;
      GetClientRect(window, &r);
      FillRect(reinterpret_cast<HDC>(wParam), &r, peer->BackgroundBrush());
      return 1;
    }
  }
  // A subclass has to be removed by the time the window is gone, and WM_NCDESTROY is the window's
  // last message.
  if (message == WM_NCDESTROY) RemoveWindowSubclass(window, ContainerSubclass, id);
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

COLORREF ToColorRef(TColor color) {
  // A system colour keeps its index in the low byte.
  if (IsSystemColor(color)) return GetSysColor(static_cast<int>(color & 0xFF));
  // The default colour is read as the window colour.
  if (color == clDefault) return GetSysColor(COLOR_WINDOW);
  return static_cast<COLORREF>(color);
}

void SetStyleBit(HWND window, LONG_PTR bit, bool on) {
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  const LONG_PTR wanted = on ? style | bit : style & ~bit;
  // The style is written only when the bit actually changes.
  if (wanted != style) SetWindowLongPtrW(window, GWL_STYLE, wanted);
}

TWin32Peer::TWin32Peer(TWin32Backend& backend, TControl& control) : FBackend(backend), FControl(control) {}

TWin32Peer::~TWin32Peer() {
  if (FHandle && IsWindow(FHandle)) {
    // The property is removed first, so messages sent while the window is being destroyed find no
    // peer to route to.
    RemovePropW(FHandle, kPeerProperty);
    DestroyWindow(FHandle);
  }
  // The font and brush are deleted only after the window, which may use them until it is
  // destroyed.
  if (FFont) DeleteObject(FFont);
  if (FBrush) DeleteObject(FBrush);
}

TWin32Peer* TWin32Peer::Of(HWND window) {
  return window ? static_cast<TWin32Peer*>(GetPropW(window, kPeerProperty)) : nullptr;
}

TWin32Peer* TWin32Peer::Of(const TControl& control) { return dynamic_cast<TWin32Peer*>(control.Peer()); }

bool TWin32Peer::Route(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_COMMAND: {
      const auto from = reinterpret_cast<HWND>(lParam);
      // Menus and accelerators send an lParam of 0. Of(nullptr) then returns null, and the message
      // goes on to the default handling.
      TWin32Peer* peer = Of(from);
      if (!peer) return false;
      peer->Command(from, HIWORD(wParam));
      result = 0;
      return true;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      TWin32Peer* peer = Of(header->hwndFrom);
      // The message counts as handled only if the peer's Notify says so, and result is then
      // whatever Notify wrote.
      return peer && peer->Notify(*header, result);
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT: {
      TWin32Peer* peer = Of(reinterpret_cast<HWND>(lParam));
      // A null brush lets the default colouring stand. It comes either from having no peer or from
      // a peer that leaves the colour alone.
      HBRUSH brush = peer ? peer->ControlColor(reinterpret_cast<HDC>(wParam)) : nullptr;
      if (!brush) return false;
      result = reinterpret_cast<LRESULT>(brush);
      return true;
    }
    default:
      return false;
  }
}

// The subclass uses id 1, and ContainerSubclass removes it again on WM_NCDESTROY.
void TWin32Peer::RouteChildrenOf(HWND window) { SetWindowSubclass(window, ContainerSubclass, 1, 0); }

HWND TWin32Peer::CreateChild(const wchar_t* windowClass, DWORD style, DWORD exStyle) {
  // When there is no parent peer, the window is created with no parent.
  TWin32Peer* parent = FControl.Parent() ? Of(*FControl.Parent()) : nullptr;
  HWND parentWindow = parent ? parent->Container() : nullptr;
  if (!FControl.Enabled()) style |= WS_DISABLED;
  if (FControl.Visible()) style |= WS_VISIBLE;
  const std::wstring text = Widen(FControl.Caption());
  // Each child gets the next id from the backend, starting at 100; its position and size are the
  // control's own.
  return CreateWindowExW(exStyle, windowClass, text.c_str(), WS_CHILD | style, FControl.Left(), FControl.Top(),
                         FControl.Width(), FControl.Height(), parentWindow,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(FBackend.NextControlId())),
                         GetModuleHandleW(nullptr), nullptr);
}

void TWin32Peer::Attach(HWND window) {
  FHandle = window;
  Adopt(window);
  // Font is synced before Text and Bounds, so that auto-size measures with the control's font.
  for (TChange what : {TChange::Font, TChange::Color, TChange::Text, TChange::Enabled, TChange::Bounds,
                       TChange::Visible, TChange::TabStop})
    Sync(what);
}

// The property lets Of(HWND) find this peer from any message about the window.
void TWin32Peer::Adopt(HWND window) { SetPropW(window, kPeerProperty, this); }

void TWin32Peer::Sync(TChange what) {
  // Every change is ignored until Attach sets the handle; Attach then syncs all of them.
  if (!FHandle) return;
  switch (what) {
    case TChange::Bounds:
      SetWindowPos(FHandle, nullptr, FControl.Left(), FControl.Top(), FControl.Width(), FControl.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE);
      // An auto-sized control takes its size from its content once the bounds are set.
      if (FControl.AutoSize()) ApplyAutoSize();
      break;
    case TChange::Enabled:
      // The core has already taken the focus off a control it disables.
      EnableWindow(FHandle, FControl.Enabled());
      break;
    case TChange::Visible:
      // SW_SHOWNA shows the window without activating it, so the focus stays where it is.
      ShowWindow(FHandle, FControl.Visible() ? SW_SHOWNA : SW_HIDE);
      break;
    case TChange::TabStop:
      SyncTabStop();
      break;
    case TChange::Text:
      SyncText();
      if (FControl.AutoSize()) ApplyAutoSize();
      break;
    case TChange::Font: {
      const TFont& f = FControl.Font();
      const std::wstring face = Widen(f.Name());
      const TFontStyles style = f.Style();
      // A negative height is the characters' height, a positive one the
      // cell's: the same convention as the layout's.
      HFONT font = CreateFontW(f.Height(), 0, 0, 0, (style & FontStyleBit(fsBold)) ? FW_BOLD : FW_NORMAL,
                               (style & FontStyleBit(fsItalic)) != 0, (style & FontStyleBit(fsUnderline)) != 0,
                               (style & FontStyleBit(fsStrikeOut)) != 0, f.Charset(), OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
      // The new font is handed to the window before the old one is deleted, so the window never
      // holds a deleted font.
      ApplyFont(font);
      if (FFont) DeleteObject(FFont);
      FFont = font;
      if (FControl.AutoSize()) ApplyAutoSize();
      break;
    }
    case TChange::Color:
      if (FBrush) DeleteObject(FBrush);
      // The next BackgroundBrush call makes a brush in the new colour, and the repaint asks for
      // it.
      FBrush = nullptr;
      InvalidateRect(FHandle, nullptr, TRUE);
      break;
    default:
      break;
  }
}

void TWin32Peer::ApplyFont(HFONT font) { SendMessageW(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE); }

void TWin32Peer::SyncText() { SetWindowTextW(FHandle, Widen(FControl.Caption()).c_str()); }

void TWin32Peer::SyncTabStop() {
  auto* win = dynamic_cast<TWinControl*>(&FControl);
  // Controls that can never take the focus keep their styles as they are.
  if (!win || !win->CanFocus()) return;
  // Each focusable control starts a group of its own, so that the arrow
  // keys of the dialog navigation stay within a radio group's items.
  SetStyleBit(FHandle, WS_TABSTOP, win->TabStop());
  SetStyleBit(FHandle, WS_GROUP, true);
}

HBRUSH TWin32Peer::BackgroundBrush() {
  const TColor color = FControl.Color();
  // System brushes belong to the system and are never cached or deleted here.
  if (IsSystemColor(color)) return GetSysColorBrush(static_cast<int>(color & 0xFF));
  if (!FBrush) FBrush = CreateSolidBrush(ToColorRef(color));
  return FBrush;
}

SIZE TWin32Peer::TextExtent(const std::wstring& text) const {
  SIZE size{0, 0};
  HDC dc = GetDC(FHandle);
  // A peer without a font of its own measures with the stock GUI font.
  HGDIOBJ old = SelectObject(dc, FFont ? FFont : GetStockObject(DEFAULT_GUI_FONT));
  RECT r{0, 0, 0, 0};
  // An empty text is measured as a single space to get its line height, and its width is then
  // reported as 0.
  DrawTextW(dc, text.empty() ? L" " : text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  size.cx = text.empty() ? 0 : r.right - r.left;
  size.cy = r.bottom - r.top;
  SelectObject(dc, old);
  ReleaseDC(FHandle, dc);
  return size;
}

}  // namespace vcl::win32
