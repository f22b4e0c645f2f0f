#include "vcl/win32/peer.h"

#include "vcl/accelerator.h"
#include "vcl/win32/backend.h"
#include "vcl/win32/dpi.h"
#include "vcl/win32/fonts.h"
#include "vcl/win32/text.h"
#include "vcl/win_control.h"
#include "vcl/window_error.h"

namespace vcl::win32 {

namespace {

// A group box paints its frame and caption only; the children need the
// ground beneath them.
bool RouteContained(TWin32Peer& peer, HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (TWin32Peer::Route(message, wParam, lParam, result)) return true;
  if (message != WM_ERASEBKGND) return false;
  RECT r;
  GetClientRect(window, &r);
  FillRect(reinterpret_cast<HDC>(wParam), &r, peer.BackgroundBrush());
  result = 1;
  return true;
}

// The system's own words for `code`, with its number; nothing for 0, which
// is no reason at all (a creation refused by a CBT hook sets none).
std::string SystemReason(DWORD code) {
  if (code == 0) return {};
  wchar_t* text = nullptr;
  const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  const DWORD length = FormatMessageW(flags, nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring said(text ? text : L"", length);
  if (text) LocalFree(text);
  // Its line break and full stop go: the number follows, and the box ends
  // the sentence.
  while (!said.empty() && (said.back() == L'\r' || said.back() == L'\n' || said.back() == L' ' || said.back() == L'.'))
    said.pop_back();
  const std::string number = "error " + std::to_string(code);
  return said.empty() ? number : Narrow(said) + " (" + number + ")";
}

}  // namespace

HWND MakeWindow(const TControl& control, DWORD exStyle, const wchar_t* windowClass, const wchar_t* text, DWORD style,
                const TRect& at, HWND parent, HMENU id) {
  // A success leaves the last error as it was: only a fresh one is the
  // failure's own.
  SetLastError(0);
  HWND window = CreateWindowExW(exStyle, windowClass, text, style, at.Left, at.Top, at.Width, at.Height, parent, id,
                                GetModuleHandleW(nullptr), nullptr);
  if (!window) throw EWindowError(control, Narrow(windowClass), SystemReason(GetLastError()));
  return window;
}

void SetStyleBit(HWND window, LONG_PTR bit, bool on) {
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  const LONG_PTR wanted = on ? style | bit : style & ~bit;
  if (wanted != style) SetWindowLongPtrW(window, GWL_STYLE, wanted);
}

TRect PlacedAt(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

std::wstring MarkedCaption(const TControl& control) { return Widen(ParseCaption(control.Caption()).WithMark()); }

TWin32Peer::TWin32Peer(TWin32Backend& backend, TControl& control, HWND window)
    : TPeerBase(control), FBackend(backend), FHandle(window) {
  if (FHandle) Adopt(FHandle);
}

TWin32Peer::~TWin32Peer() {
  DestroyHandle();
  if (FFont) DeleteObject(FFont);
  if (FBrush && FOwnsBrush) DeleteObject(FBrush);
}

// The peer rides in the window's user data (GWLP_USERDATA), the slot that
// the system's own controls leave to the program that made the window.
TWin32Peer* TWin32Peer::Of(HWND window) {
  return window ? reinterpret_cast<TWin32Peer*>(GetWindowLongPtrW(window, GWLP_USERDATA)) : nullptr;
}

TWin32Peer* TWin32Peer::Of(const TControl& control) { return dynamic_cast<TWin32Peer*>(control.Peer()); }

UINT TWin32Peer::DpiOf(HWND window) {
  HWND root = window ? GetAncestor(window, GA_ROOT) : nullptr;
  const TWin32Peer* top = Of(root);
  const UINT own = top ? top->OwnDpi() : 0;
  return own ? own : WindowDpi(window);
}

int TWin32Peer::Scaled(int designed) const { return win32::Scaled(designed, Dpi()); }

int TWin32Peer::Designed(int onScreen) const { return MulDiv(onScreen, kDesignedDpi, static_cast<int>(Dpi())); }

void TWin32Peer::DpiChanged() {
  // The font first: a caption that fits its size to its text measures in it.
  Sync(TChange::Font);
  Sync(TChange::Bounds);
}

bool TWin32Peer::Route(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_COMMAND: {
      const auto from = reinterpret_cast<HWND>(lParam);
      TWin32Peer* peer = Of(from);
      if (!peer) return false;
      peer->Command(from, HIWORD(wParam));
      result = 0;
      return true;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      TWin32Peer* peer = Of(header->hwndFrom);
      return peer && peer->Notify(*header, result);
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT: {
      TWin32Peer* peer = Of(reinterpret_cast<HWND>(lParam));
      HBRUSH brush = peer ? peer->ControlColor(reinterpret_cast<HDC>(wParam)) : nullptr;
      if (!brush) return false;
      result = reinterpret_cast<LRESULT>(brush);
      return true;
    }
    default:
      return false;
  }
}

void TWin32Peer::RouteChildrenOf(HWND window) { Hook(window, RouteContained); }

// Instance subclassing (the window procedure swapped through
// GWLP_WNDPROC, the class's called with CallWindowProc), as Windows
// documents it; comctl32's SetWindowSubclass, the mechanism it recommends
// beside it, would do the same. Not taken because of what it measured
// under Wine 8.0 (bench/wine_click.sh, 3 x 200, 2026-12-17), against the
// budget of 1.05x: a click 1.28x the hand-written window's, 408 reads and
// writes to the wineserver instead of 236 (one subclass a window; one a
// hook, 1.47-1.56x in 2 x 100). Wine's comctl32 looks its chain up in a
// window property twice a message, a round trip each, and a click passes a
// few dozen messages through the up-down and its group box.
void TWin32Peer::Hook(HWND window, TMessageHook hook) {
  TWin32Peer* peer = Of(window);
  if (!peer || window != peer->FHandle) return;
  if (!peer->FNativeProc)
    peer->FNativeProc =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HookProc)));
  peer->FHooks.push_back(hook);
}

LRESULT CALLBACK TWin32Peer::HookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TWin32Peer* peer = Of(window);
  if (!peer || !peer->FNativeProc) return DefWindowProcW(window, message, wParam, lParam);
  // Kept here: a hook may end the peer (a button that closes the window).
  const WNDPROC native = peer->FNativeProc;
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(native));
    peer->FNativeProc = nullptr;
    peer->FHooks.clear();
  } else {
    for (TMessageHook hook : peer->FHooks) {
      LRESULT result = 0;
      if (hook(*peer, window, message, wParam, lParam, result)) return result;
    }
  }
  return CallWindowProcW(native, window, message, wParam, lParam);
}

HWND TWin32Peer::CreateChild(TWin32Backend& backend, const TControl& control, const wchar_t* windowClass,
                             const std::wstring& text, DWORD style, DWORD exStyle) {
  TWin32Peer* parent = control.Parent() ? Of(*control.Parent()) : nullptr;
  HWND parentWindow = parent ? parent->Container() : nullptr;
  if (!control.Enabled()) style |= WS_DISABLED;
  if (control.Visible()) style |= WS_VISIBLE;
  const TRect at =
      win32::Scaled({control.Left(), control.Top(), control.Width(), control.Height()}, DpiOf(parentWindow));
  return MakeWindow(control, exStyle, windowClass, text.c_str(), WS_CHILD | style, at, parentWindow,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(backend.NextControlId())));
}

HWND TWin32Peer::CreateItem(HWND parent, const wchar_t* windowClass, const std::wstring& text, DWORD style) {
  if (!Control().Enabled()) style |= WS_DISABLED;
  HWND item = MakeWindow(Control(), 0, windowClass, text.c_str(), WS_CHILD | style, {0, 0, 0, 0}, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(FBackend.NextControlId())));
  SendMessageW(item, WM_SETFONT, reinterpret_cast<WPARAM>(FFont), FALSE);
  Adopt(item);
  return item;
}

void TWin32Peer::Adopt(HWND window) { SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this)); }

void TWin32Peer::DestroyItem(HWND window) {
  if (!window || !IsWindow(window)) return;
  SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  DestroyWindow(window);
}

void TWin32Peer::DestroyHandle() {
  // The window's own procedure back, unless someone has hooked it since
  // (who then hands it back when they let go).
  if (FHandle && IsWindow(FHandle) && FNativeProc &&
      GetWindowLongPtrW(FHandle, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&HookProc))
    SetWindowLongPtrW(FHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FNativeProc));
  DestroyItem(FHandle);
  FHandle = nullptr;
}

void TWin32Peer::SyncBounds() {
  const TControl& c = Control();
  const TRect at = win32::Scaled({c.Left(), c.Top(), c.Width(), c.Height()}, Dpi());
  // A window made where it belongs is left there, as a new window's
  // text, order and frame are (SetNativeText, OrderChildren,
  // PlaceFrame). (Measured under Wine 8.0, bench/wine_startup.sh -n 30,
  // two runs on a loaded machine: without these four the start took
  // 1.47x and 1.49x the bare window's, against 1.12x and 1.22x.)
  if (PlacedAt(FHandle) != at)
    SetWindowPos(FHandle, nullptr, at.Left, at.Top, at.Width, at.Height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32Peer::SyncEnabled() {
  // The core has already taken the focus off a control it disables.
  EnableWindow(FHandle, Control().Enabled());
}

void TWin32Peer::SyncVisible() { ShowWindow(FHandle, Control().Visible() ? SW_SHOWNA : SW_HIDE); }

void TWin32Peer::SyncFont() {
  HFONT font = CreateFontFor(Control().Font(), Dpi());
  ApplyFont(font);
  if (FFont) DeleteObject(FFont);
  FFont = font;
}

void TWin32Peer::SyncColor() {
  if (FBrush && FOwnsBrush) DeleteObject(FBrush);
  FBrush = nullptr;
  // A window that is not on the screen is painted whole when it shows.
  if (IsWindowVisible(FHandle)) InvalidateRect(FHandle, nullptr, TRUE);
}

void TWin32Peer::ApplyFont(HFONT font) {
  // Repainted at once only where it can be seen.
  SendMessageW(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(font), IsWindowVisible(FHandle));
}

void TWin32Peer::SyncText() { SetNativeText(MarkedCaption(Control())); }

void TWin32Peer::SetNativeText(const std::wstring& text) {
  // A window made with its text keeps it: setting it again would tell it,
  // an edit's parent (EN_CHANGE) and screen readers of a change for
  // nothing.
  if (SyncingAll()) {
    const int length = GetWindowTextLengthW(FHandle);
    std::wstring now(static_cast<std::size_t>(length) + 1, L'\0');
    now.resize(static_cast<std::size_t>(GetWindowTextW(FHandle, now.data(), length + 1)));
    if (now == text) return;
  }
  SetWindowTextW(FHandle, text.c_str());
}

void TWin32Peer::SyncTabStop() {
  auto* win = dynamic_cast<TWinControl*>(&Control());
  if (!win || !win->CanFocus()) return;
  // Each focusable control starts a group of its own, so that the arrow
  // keys of the dialog navigation stay within a radio group's items.
  SetStyleBit(FHandle, WS_TABSTOP, win->TabStop());
  SetStyleBit(FHandle, WS_GROUP, true);
}

HBRUSH TWin32Peer::BackgroundBrush() {
  if (!FBrush) FBrush = BrushFor(Control().Color(), COLOR_BTNFACE, FOwnsBrush);
  return FBrush;
}

SIZE TWin32Peer::TextExtent(const std::wstring& text) const {
  SIZE size{0, 0};
  HDC dc = FBackend.MeasuringContext();
  if (!dc) return size;
  HGDIOBJ old = SelectObject(dc, FFont ? FFont : GetStockObject(DEFAULT_GUI_FONT));
  RECT r{0, 0, 0, 0};
  DrawTextW(dc, text.empty() ? L" " : text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
  size.cx = text.empty() ? 0 : r.right - r.left;
  size.cy = r.bottom - r.top;
  SelectObject(dc, old);
  return size;
}

}  // namespace vcl::win32
