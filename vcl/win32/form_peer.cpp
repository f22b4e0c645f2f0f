#include "vcl/win32/form_peer.h"

#include <functional>

#include "vcl/bit_btn.h"
#include "vcl/win32/text.h"
#include "vcl/win32/win32_backend.h"

namespace vcl::win32 {

namespace {

TShiftState HeldModifiers() {
  TShiftState shift = 0;
  if (GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
  if (GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
  if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
  return shift;
}

// The dialog navigation walks a container's children in z-order: it is
// laid down as the tab order.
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

const TBitBtn* FindDefault(const TWinControl& parent) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl* c = parent.Controls(i);
    if (auto* button = dynamic_cast<const TBitBtn*>(c); button && button->Default()) return button;
    if (auto* container = dynamic_cast<const TWinControl*>(c))
      if (const TBitBtn* found = FindDefault(*container)) return found;
  }
  return nullptr;
}

}  // namespace

TWin32FormPeer::TWin32FormPeer(TWin32Backend& backend, TForm& form) : TWin32PeerOf(backend, form) {
  const std::wstring windowClass = Widen(form.ClassName());
  RegisterWindowClass(windowClass);
  // A sizeable frame with system menu, minimise and maximise. The place
  // and size given are the outer frame's.
  HWND window = CreateWindowExW(0, windowClass.c_str(), Widen(form.Caption()).c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                form.Left(), form.Top(), form.Width(), form.Height(), nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  Attach(window);
}

void TWin32FormPeer::RegisterWindowClass(const std::wstring& name) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW info{};
  info.cbSize = sizeof info;
  if (GetClassInfoExW(instance, name.c_str(), &info)) return;  // by an earlier form of the class
  info.lpfnWndProc = WindowProc;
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

TWin32FormPeer* TWin32FormPeer::OfWindow(HWND window) { return dynamic_cast<TWin32FormPeer*>(Of(window)); }

LRESULT CALLBACK TWin32FormPeer::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Until the peer has taken the window, the defaults do.
  if (TWin32FormPeer* self = OfWindow(window)) return self->HandleMessage(message, wParam, lParam);
  return DefWindowProcW(window, message, wParam, lParam);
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
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && (focus == window || IsChild(window, focus))) FSavedFocus = focus;
      } else if (!HIWORD(wParam)) {  // not while minimised
        RestoreFocus();
      }
      return 0;
    case WM_NEXTDLGCTL: {
      // What the dialog navigation asks of a dialog for Tab, Shift+Tab and
      // the arrow keys.
      HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                   : GetNextDlgTabItem(window, GetFocus(), wParam != 0);
      if (target) SetFocus(target);
      return 0;
    }
    case DM_GETDEFID:
      if (HWND button = DefaultButton()) return MAKELRESULT(GetDlgCtrlID(button), DC_HASDEFID);
      return 0;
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

void TWin32FormPeer::RestoreFocus() {
  HWND window = Handle();
  HWND focus = GetFocus();
  if (focus && IsChild(window, focus)) return;
  HWND saved = FSavedFocus;
  const bool usable = saved && IsWindow(saved) &&
                      (saved == window || (IsChild(window, saved) && IsWindowEnabled(saved) && IsWindowVisible(saved)));
  if (!usable) {
    saved = FSavedFocus ? window : GetNextDlgTabItem(window, nullptr, FALSE);
    if (!saved) saved = window;
  }
  SetFocus(saved);
}

HWND TWin32FormPeer::DefaultButton() const {
  const TBitBtn* button = FindDefault(Form());
  TWin32Peer* peer = button ? Of(*button) : nullptr;
  return peer ? peer->Handle() : nullptr;
}

void TWin32FormPeer::Sync(TChange what) {
  HWND window = Handle();
  if (!window) return;
  switch (what) {
    case TChange::ActiveControl: {
      TWinControl* active = Form().ActiveControl();
      TWin32Peer* peer = active ? Of(*active) : nullptr;
      HWND target = peer && peer->FocusTarget() ? peer->FocusTarget() : window;
      // Nobody: the window itself holds the focus, so keys still reach it.
      if (GetActiveWindow() == window)
        SetFocus(target);
      else
        FSavedFocus = target;
      break;
    }
    case TChange::Bounds:
      SetWindowPos(window, nullptr, Form().Left(), Form().Top(), Form().Width(), Form().Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE);
      break;
    case TChange::Visible:
    case TChange::TabStop:
      break;  // shown and hidden by Show and Hide only
    case TChange::Color:
      TWin32PeerOf::Sync(what);
      break;
    default:
      TWin32PeerOf::Sync(what);
  }
}

void TWin32FormPeer::Show(bool maximized, bool minimized) {
  ShowWindow(Handle(), maximized ? SW_SHOWMAXIMIZED : minimized ? SW_SHOWMINNOACTIVE : SW_SHOWNORMAL);
  UpdateWindow(Handle());
}

void TWin32FormPeer::Hide() { ShowWindow(Handle(), SW_HIDE); }

bool TWin32FormPeer::Visible() const { return Handle() && IsWindowVisible(Handle()); }

void TWin32FormPeer::ChildrenCreated() { OrderChildren(Form()); }

bool TWin32FormPeer::PreTranslate(const MSG& message) {
  TKey key = 0;
  TShiftState shift = 0;
  if (message.message == WM_KEYDOWN) {
    if (message.wParam == VK_RETURN || message.wParam == VK_UP || message.wParam == VK_DOWN) {
      key = static_cast<TKey>(message.wParam);
      shift = HeldModifiers();
    }
  } else if (message.message == WM_SYSKEYDOWN && (message.lParam & (1 << 29))) {  // with Alt
    const WPARAM k = message.wParam;
    if (k == VK_MENU) FAcceleratorUsed = false;
    if ((k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9')) {
      key = static_cast<TKey>(k);
      shift = (HeldModifiers() & ~ssAlt) | ssAlt;
    }
  }
  if (!key) return false;
  ReportFocus();
  bool used = false;
  Backend().Deliver([&] { used = Form().KeyDown(key, shift); });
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
