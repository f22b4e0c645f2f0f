#include "vcl/win32/form_peer.h"

#include "vcl/bit_btn.h"
#include "vcl/geometry.h"
#include "vcl/win32/backend.h"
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

bool IsLetterOrDigit(WPARAM key) { return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'); }

// The dialog navigation (the arrow keys among radio items) and assistive
// technology walk a container's children in z-order: the core's tab order
// is laid down as that order.
void OrderChildren(const TWinControl& parent) {
  HWND after = HWND_TOP;
  for (TWinControl* child : parent.TabList()) {
    TWin32Peer* peer = TWin32Peer::Of(*child);
    if (!peer) continue;
    SetWindowPos(peer->Handle(), after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    after = peer->Handle();
    OrderChildren(*child);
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
  // The program's icon, if it carries one.
  info.hIcon = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                             GetSystemMetrics(SM_CYICON), LR_SHARED));
  info.hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  info.lpszClassName = name.c_str();
  RegisterClassExW(&info);
}

}  // namespace

TWin32FormPeer::TWin32FormPeer(TWin32Backend& backend, TForm& form)
    : TWin32PeerOf(backend, form, CreateFrame(form)), FAnnouncer(std::make_unique<TAnnouncer>(Handle())) {
  SyncAll();
}

HWND TWin32FormPeer::CreateFrame(const TForm& form) {
  const std::wstring windowClass = Widen(form.ClassName());
  RegisterFrameClass(windowClass, WindowProc);
  // A sizeable frame with system menu, minimise and maximise. The place
  // and size given are the outer frame's.
  return CreateWindowExW(0, windowClass.c_str(), L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, form.Left(), form.Top(),
                         form.Width(), form.Height(), nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

TWin32FormPeer* TWin32FormPeer::OfWindow(HWND window) { return dynamic_cast<TWin32FormPeer*>(Of(window)); }

LRESULT CALLBACK TWin32FormPeer::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Until the peer has taken the window, the defaults do.
  if (TWin32FormPeer* self = OfWindow(window)) return self->HandleMessage(message, wParam, lParam);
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
      HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                   : GetNextDlgTabItem(window, GetFocus(), wParam != 0);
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
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void TWin32FormPeer::Sync(TChange what) {
  HWND window = Handle();
  if (!window) return;
  switch (what) {
    case TChange::ActiveControl:
      // Only the active window holds the focus; an inactive one takes it
      // on its activation (WM_ACTIVATE), from the form.
      if (GetActiveWindow() == window) SetFocus(FocusWindow());
      break;
    case TChange::Text:
      // A title bar shows its text as it is: no marks.
      SetWindowTextW(window, Widen(Form().Caption()).c_str());
      break;
    case TChange::Visible:
    case TChange::TabStop:
      break;  // shown and hidden by Show and Hide only
    default:
      TWin32PeerOf::Sync(what);
  }
}

void TWin32FormPeer::KeepFrameOnScreen() {
  RECT frame;
  GetWindowRect(Handle(), &frame);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoW(MonitorFromRect(&frame, MONITOR_DEFAULTTONEAREST), &monitor)) return;
  const RECT& work = monitor.rcWork;
  const TRect now{frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top};
  const TRect placed =
      KeepOnScreen(now, {work.left, work.top, work.right - work.left, work.bottom - work.top});
  if (placed != now)
    SetWindowPos(Handle(), nullptr, placed.Left, placed.Top, placed.Width, placed.Height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32FormPeer::Show(bool maximized, bool minimized) {
  if (!maximized && !minimized) KeepFrameOnScreen();
  ShowWindow(Handle(), maximized ? SW_SHOWMAXIMIZED : minimized ? SW_SHOWMINNOACTIVE : SW_SHOWNORMAL);
  UpdateWindow(Handle());
}

void TWin32FormPeer::Hide() { ShowWindow(Handle(), SW_HIDE); }

bool TWin32FormPeer::Visible() const { return Handle() && IsWindowVisible(Handle()); }

void TWin32FormPeer::ChildrenCreated() { OrderChildren(Form()); }

void TWin32FormPeer::Announce(const std::string& text) { FAnnouncer->Announce(text); }

bool TWin32FormPeer::PreTranslate(const MSG& message) {
  const WPARAM k = message.wParam;
  TShiftState shift = HeldModifiers();
  if (message.message == WM_KEYDOWN) {
    if (k != VK_TAB && k != VK_RETURN && k != VK_UP && k != VK_DOWN && k != VK_HOME && k != VK_END &&
        !IsLetterOrDigit(k))
      return false;
  } else if (message.message == WM_SYSKEYDOWN && (message.lParam & (1 << 29))) {  // with Alt
    if (k == VK_MENU) FAcceleratorUsed = false;
    if (!IsLetterOrDigit(k)) return false;
    shift |= ssAlt;
  } else {
    return false;
  }
  ReportFocus();
  bool used = false;
  Backend().Deliver([&] { used = Form().KeyDown(static_cast<TKey>(k), shift); });
  if (used && message.message == WM_SYSKEYDOWN) FAcceleratorUsed = true;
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
