#include "vcl/win32/form_peer.h"

#include <algorithm>

#include "vcl/accessibility.h"
#include "vcl/bit_btn.h"
#include "vcl/geometry.h"
#include "vcl/win32/backend.h"
#include "vcl/win32/dpi.h"
#include "vcl/win32/text.h"

namespace vcl::win32 {

namespace {

TShiftState HeldModifiers() {
  TShiftState shift = 0;
  if (GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
  if (GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
  if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
  return shift;
}

// The dialog navigation (the arrow keys among radio items) and assistive
// technology walk a container's children in z-order: the core's tab order
// is laid down as that order, each caption right before the control it
// names (the system's readers name a box by the label before it).
void OrderChildren(const TWinControl& parent) {
  HWND after = HWND_TOP;
  const auto place = [&after](const TControl& control) {
    if (TWin32Peer* peer = TWin32Peer::Of(control)) {
      // Moved only if it is not in its place already.
      if (GetWindow(peer->Handle(), GW_HWNDPREV) != (after == HWND_TOP ? nullptr : after))
        SetWindowPos(peer->Handle(), after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
      after = peer->Handle();
    }
  };
  for (TWinControl* child : parent.TabList()) {
    // A caption of a control beside it goes with that control.
    if (child->FocusControl() && child->FocusControl()->Parent() == &parent) continue;
    const TControl* caption = CaptionOf(*child);
    if (caption && caption->Parent() == &parent) place(*caption);
    place(*child);
    OrderChildren(*child);
  }
}

// Shows the keyboard's cues (UISF_HIDEFOCUS, UISF_HIDEACCEL) once the
// keyboard is used, as the dialog navigation does for the keys it handles.
void ShowCues(HWND window, WORD cues) { SendMessageW(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, cues), 0); }

BOOL CALLBACK PassColorChange(HWND child, LPARAM) {
  // The common controls keep the system's colours until they hear of the
  // change; every control drops the brushes it made for the old ones.
  SendMessageW(child, WM_SYSCOLORCHANGE, 0, 0);
  if (TWin32Peer* peer = TWin32Peer::Of(child)) peer->Sync(TChange::Color);
  return TRUE;
}

// A form's frame: WS_OVERLAPPEDWINDOW, a sizeable frame with system menu,
// minimise and maximise.
constexpr DWORD kFrameStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

// The client area of `form` at `dpi`. The designed size is the outer one
// at 96 DPI: its client area, that size less a frame at 96 DPI, is what
// scales, in a frame of the DPI's own thickness.
SIZE ClientFor(const TForm& form, UINT dpi) {
  RECT designed{0, 0, 0, 0};
  AdjustFrame(designed, kFrameStyle, 0, kDesignedDpi);
  return {Scaled(std::max(0, form.Width() - static_cast<int>(designed.right - designed.left)), dpi),
          Scaled(std::max(0, form.Height() - static_cast<int>(designed.bottom - designed.top)), dpi)};
}

// Where the frame of `form` goes at `dpi`: at 96 DPI the designed frame to
// the pixel. The place scales as the whole screen's coordinates do for a
// program that the system scales.
RECT FrameFor(const TForm& form, UINT dpi) {
  const SIZE client = ClientFor(form, dpi);
  RECT frame{0, 0, client.cx, client.cy};
  AdjustFrame(frame, kFrameStyle, 0, dpi);
  OffsetRect(&frame, Scaled(form.Left(), dpi) - frame.left, Scaled(form.Top(), dpi) - frame.top);
  return frame;
}

// Every control on `parent`, its children's children too.
void ForEachPeer(const TWinControl& parent, void (*what)(TWin32Peer&)) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl* control = parent.Controls(i);
    if (TWin32Peer* peer = TWin32Peer::Of(*control)) what(*peer);
    if (auto* children = dynamic_cast<TWinControl*>(control)) ForEachPeer(*children, what);
  }
}

void RegisterFrameClass(const std::wstring& name, WNDPROC procedure) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW info{};
  info.cbSize = sizeof info;
  if (GetClassInfoExW(instance, name.c_str(), &info)) return;  // by an earlier form of the class
  info.lpfnWndProc = procedure;
  info.hInstance = instance;
  info.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  info.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  // No icons: each window is given its own at its DPI (ShowIcons), before
  // it shows; the class's would be two more loaded at every start.
  info.lpszClassName = name.c_str();
  RegisterClassExW(&info);
}

}  // namespace

TWin32FormPeer::TWin32FormPeer(TWin32Backend& backend, TForm& form)
    : TPeerOf(backend, form, CreateFrame(form)), FAnnouncer(std::make_unique<TAnnouncer>(Handle(), form)) {
  // Made at the screen's DPI, the window now has its monitor's.
  FDpi = WindowDpi(Handle());
  SyncAll();
  ShowIcons();
}

TWin32FormPeer::~TWin32FormPeer() {
  for (int kind : {ICON_SMALL, ICON_BIG}) {
    if (!FIcons[kind]) continue;
    SendMessageW(Handle(), WM_SETICON, static_cast<WPARAM>(kind), 0);
    DestroyIcon(FIcons[kind]);
  }
}

HWND TWin32FormPeer::CreateFrame(const TForm& form) {
  const std::wstring windowClass = Widen(form.ClassName());
  RegisterFrameClass(windowClass, WindowProc);
  const RECT frame = FrameFor(form, SystemDpi());
  const TRect at{static_cast<int>(frame.left), static_cast<int>(frame.top), static_cast<int>(frame.right - frame.left),
                 static_cast<int>(frame.bottom - frame.top)};
  return MakeWindow(form, 0, windowClass.c_str(), L"", kFrameStyle, at, nullptr, nullptr);
}

void TWin32FormPeer::PlaceFrame() {
  const RECT frame = FrameFor(Form(), FDpi);
  // A frame made at its place and size is left as it is.
  RECT now{};
  if (GetWindowRect(Handle(), &now) && EqualRect(&now, &frame)) return;
  SetWindowPos(Handle(), nullptr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32FormPeer::ShowIcons() {
  // The program's icon at the sizes of the title bar and of Alt+Tab at
  // this DPI, where the program carries one.
  const int sizes[2] = {SystemMetric(SM_CXSMICON, FDpi), SystemMetric(SM_CXICON, FDpi)};
  for (int kind : {ICON_SMALL, ICON_BIG}) {
    HICON icon =
        static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, sizes[kind], sizes[kind], 0));
    if (!icon) return;
    SendMessageW(Handle(), WM_SETICON, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(icon));
    if (FIcons[kind]) DestroyIcon(FIcons[kind]);
    FIcons[kind] = icon;
  }
}

void TWin32FormPeer::ChangeDpi(UINT dpi, const RECT& suggested) {
  FDpi = dpi;
  TWin32Peer::Sync(TChange::Font);
  ForEachPeer(Form(), [](TWin32Peer& peer) { peer.DpiChanged(); });
  ShowIcons();
  SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

TWin32FormPeer* TWin32FormPeer::OfWindow(HWND window) { return dynamic_cast<TWin32FormPeer*>(Of(window)); }

LRESULT CALLBACK TWin32FormPeer::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Until the peer has taken the window, the defaults do.
  if (TWin32FormPeer* self = OfWindow(window)) return self->HandleMessage(message, wParam, lParam);
  if (message == WM_NCCREATE) EnableFrameScaling(window);
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND TWin32FormPeer::WindowOf(const TControl* control) const {
  TWin32Peer* peer = control ? Of(*control) : nullptr;
  return peer ? peer->Handle() : nullptr;
}

HWND TWin32FormPeer::FocusWindow() const {
  TWinControl* active = Form().ActiveControl();
  TWin32Peer* peer = active ? Of(*active) : nullptr;
  return peer && peer->FocusTarget() ? peer->FocusTarget() : Handle();
}

LRESULT TWin32FormPeer::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (Route(message, wParam, lParam, result)) return result;
  HWND window = Handle();
  switch (message) {
    case WM_CLOSE:
      // The close box, the system menu, Alt+F4: the form decides.
      Backend().Deliver([this] { Form().Close(); });
      return 0;
    case WM_ACTIVATE:
      // Coming back (from another program, from the error box): the focus
      // goes where the form has it. Not while minimised.
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocus(FocusWindow());
      return 0;
    case WM_NEXTDLGCTL: {
      // What the dialog navigation asks of a dialog for the arrow keys
      // among radio items.
      HWND target =
          LOWORD(lParam) ? reinterpret_cast<HWND>(wParam) : GetNextDlgTabItem(window, GetFocus(), wParam != 0);
      if (target) SetFocus(target);
      return 0;
    }
    case DM_GETDEFID: {
      // The button Enter presses now, as the form has it.
      const TBitBtn* button = Form().EnterTarget();
      if (!button) button = Form().DefaultButton();
      if (HWND handle = WindowOf(button)) return MAKELRESULT(GetDlgCtrlID(handle), DC_HASDEFID);
      return 0;
    }
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == 0 && FAcceleratorUsed) {
        FAcceleratorUsed = false;
        return 0;
      }
      break;
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(window, &r);
      FillRect(reinterpret_cast<HDC>(wParam), &r, BackgroundBrush());
      return 1;
    }
    case WM_SETCURSOR: {
      // Over a control, the control's own class cursor, set here at the
      // top, as a parent may (the default asks every window up from the
      // control, a group box, the panel, the form, and ends the same).
      // (Measured under Wine 8.0, bench/wine_click.sh -r 2 -c 100: without
      // this, about 7 more round trips to the wineserver a click, 256
      // reads and writes against the hand-written window's 242.) A control
      // that has a cursor of its own answers before asking up.
      const auto under = reinterpret_cast<HWND>(wParam);
      if (LOWORD(lParam) != HTCLIENT || under == window) break;
      if (const auto cursor = reinterpret_cast<HCURSOR>(GetClassLongPtrW(under, GCLP_HCURSOR))) {
        SetCursor(cursor);
        return TRUE;
      }
      break;
    }
    case WM_SIZING:
      // The user drags the frame: from now on the window keeps the size
      // the user gave it, scaled.
      FUserSized = true;
      break;
    case WM_GETDPISCALEDSIZE: {
      // Asked before a move to a screen of another DPI: the client area
      // scales, in a frame of the new DPI. Until the user resizes it the
      // window has the designed size there, without rounding piling up
      // over moves; after that, its own size scaled.
      if (IsIconic(window) || IsZoomed(window)) break;
      const UINT dpi = static_cast<UINT>(wParam);
      SIZE wanted = ClientFor(Form(), dpi);
      if (FUserSized) {
        RECT client;
        GetClientRect(window, &client);
        wanted = {MulDiv(client.right, static_cast<int>(dpi), static_cast<int>(FDpi)),
                  MulDiv(client.bottom, static_cast<int>(dpi), static_cast<int>(FDpi))};
      }
      RECT frame{0, 0, wanted.cx, wanted.cy};
      AdjustFrame(frame, kFrameStyle, 0, dpi);
      auto* size = reinterpret_cast<SIZE*>(lParam);
      size->cx = frame.right - frame.left;
      size->cy = frame.bottom - frame.top;
      return TRUE;
    }
    case WM_SETTINGCHANGE:
      if (wParam != SPI_SETHIGHCONTRAST) break;
      [[fallthrough]];
    case WM_SYSCOLORCHANGE:
      // New system colours, or high contrast switched: into every control.
      EnumChildWindows(window, PassColorChange, 0);
      Changed(TChange::Color);
      RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
      return 0;
    case WM_DPICHANGED:
      // On a screen of another DPI now: the place the system suggests (of
      // the size given above), the controls and fonts scaled anew.
      ChangeDpi(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void TWin32FormPeer::SyncActiveControl() {
  // Only the active window holds the focus; an inactive one takes it
  // on its activation (WM_ACTIVATE), from the form.
  if (GetActiveWindow() == Handle()) SetFocus(FocusWindow());
}

// A title bar shows its text as it is: no marks.
void TWin32FormPeer::SyncText() { SetWindowTextW(Handle(), Widen(Form().Caption()).c_str()); }

void TWin32FormPeer::KeepFrameOnScreen() {
  RECT frame;
  GetWindowRect(Handle(), &frame);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoW(MonitorFromRect(&frame, MONITOR_DEFAULTTONEAREST), &monitor)) return;
  const RECT& work = monitor.rcWork;
  const TRect now{frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top};
  const TRect placed = KeepOnScreen(now, {work.left, work.top, work.right - work.left, work.bottom - work.top});
  if (placed != now)
    SetWindowPos(Handle(), nullptr, placed.Left, placed.Top, placed.Width, placed.Height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32FormPeer::Show(bool maximized, bool minimized) {
  if (!maximized && !minimized) KeepFrameOnScreen();
  // The keyboard's cues as the system has them for a new window.
  SendMessageW(Handle(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_INITIALIZE, 0), 0);
  ShowWindow(Handle(), maximized ? SW_SHOWMAXIMIZED : minimized ? SW_SHOWMINNOACTIVE : SW_SHOWNORMAL);
  UpdateWindow(Handle());
}

void TWin32FormPeer::Hide() { ShowWindow(Handle(), SW_HIDE); }

bool TWin32FormPeer::Visible() const { return Handle() && IsWindowVisible(Handle()); }

void TWin32FormPeer::ChildrenCreated() { OrderChildren(Form()); }

void TWin32FormPeer::Announce(const std::string& text) { FAnnouncer->Announce(text); }

bool TWin32FormPeer::PreTranslate(const MSG& message) {
  const WPARAM k = message.wParam;
  // Only a key the form may take goes to it, with the modifiers held; the
  // rest go on to the dialog navigation and the focused control.
  TShiftState shift = 0;
  if (message.message == WM_KEYDOWN) {
    shift = HeldModifiers();
  } else if (message.message == WM_SYSKEYDOWN && (message.lParam & (1 << 29))) {  // with Alt
    if (k == VK_MENU) FAcceleratorUsed = false;
    shift = HeldModifiers() | ssAlt;
  } else {
    return false;
  }
  // The virtual-key codes are the form's own.
  if (k > 0xFF || !TForm::TakesKey(static_cast<TKey>(k), shift)) return false;
  ReportFocus();
  bool used = false;
  Backend().Deliver([&] { used = Form().KeyDown(static_cast<TKey>(k), shift); });
  if (used && message.message == WM_SYSKEYDOWN) {
    FAcceleratorUsed = true;
    ShowCues(Handle(), UISF_HIDEFOCUS | UISF_HIDEACCEL);
  } else if (used && (k == VK_TAB || k == VK_UP || k == VK_DOWN)) {
    ShowCues(Handle(), UISF_HIDEFOCUS);
  }
  return used;
}

void TWin32FormPeer::ReportFocus() {
  HWND window = Handle();
  HWND focus = GetFocus();
  if (!focus || (focus != window && !IsChild(window, focus))) return;
  TWinControl* control = nullptr;
  for (HWND w = focus; w && w != window; w = GetParent(w)) {
    if (TWin32Peer* peer = Of(w)) {
      control = dynamic_cast<TWinControl*>(&peer->Control());
      break;
    }
  }
  if (control != Form().ActiveControl()) Form().FocusReported(control);
}

}  // namespace vcl::win32
