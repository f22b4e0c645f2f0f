/*
 * Win32 implementation of the backend. It prepares the common controls and the panel window class
 * once, builds the native peer for each kind of control, and runs the message loop. Each message
 * passes through HandleMessage: the form that owns the target window sees it first, then the
 * dialog navigation, then the window's own procedure, and the form is told of the focus before and
 * after. The backend also reads the program's resources, its path and the way the program was
 * asked to show itself.
 */
#include "vcl/win32/win32_backend.h"


#include "vcl/win32/bit_btn_peer.h"
#include "vcl/win32/form_peer.h"
#include "vcl/win32/radio_group_peer.h"
#include "vcl/win32/simple_peers.h"
#include "vcl/win32/text.h"
#include "vcl/win32/up_down_peer.h"

namespace vcl::win32 {

TWin32Backend::TWin32Backend() {
  // Without this call the up-down class that the up-down peers create is not registered.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&controls);
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW panel{};
  panel.cbSize = sizeof panel;
  // This is the same registration as TWin32PanelPeer::RegisterWindowClass, and an existing class
  // is likewise kept.
  if (!GetClassInfoExW(instance, TWin32PanelPeer::kClassName, &panel)) {
    panel.lpfnWndProc = TWin32PanelPeer::WindowProc;
    panel.hInstance = instance;
    panel.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    panel.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    panel.lpszClassName = TWin32PanelPeer::kClassName;
    RegisterClassExW(&panel);
  }
}

std::unique_ptr<TFormPeer> TWin32Backend::CreatePeer(TForm& control) {
  return std::make_unique<TWin32FormPeer>(*this, control);
}
std::unique_ptr<TControlPeer> TWin32Backend::CreatePeer(TPanel& control) {
  return std::make_unique<TWin32PanelPeer>(*this, control);
}
std::unique_ptr<TControlPeer> TWin32Backend::CreatePeer(TGroupBox& control) {
  return std::make_unique<TWin32GroupBoxPeer>(*this, control);
}
std::unique_ptr<TControlPeer> TWin32Backend::CreatePeer(TLabel& control) {
  return std::make_unique<TWin32LabelPeer>(*this, control);
}
// Labels and static texts share one peer.
std::unique_ptr<TControlPeer> TWin32Backend::CreatePeer(TStaticText& control) {
  return std::make_unique<TWin32LabelPeer>(*this, control);
}
std::unique_ptr<TControlPeer> TWin32Backend::CreatePeer(TEdit& control) {
  return std::make_unique<TWin32EditPeer>(*this, control);
}
std::unique_ptr<TUpDownPeer> TWin32Backend::CreatePeer(TUpDown& control) {
  return std::make_unique<TWin32UpDownPeer>(*this, control);
}
std::unique_ptr<TControlPeer> TWin32Backend::CreatePeer(TRadioGroup& control) {
  return std::make_unique<TWin32RadioGroupPeer>(*this, control);
}
std::unique_ptr<TControlPeer> TWin32Backend::CreatePeer(TBitBtn& control) {
  return std::make_unique<TWin32BitBtnPeer>(*this, control);
}

std::optional<std::string> TWin32Backend::Resource(std::string_view name) const {
  HMODULE module = GetModuleHandleW(nullptr);
  // Type 10 is the RCDATA type; the resource name is looked up in its UTF-16 form.
  HRSRC info = FindResourceW(module, Widen(name).c_str(), MAKEINTRESOURCEW(10));  // RT_RCDATA
  if (!info) return std::nullopt;
  HGLOBAL data = LoadResource(module, info);
  const void* bytes = data ? LockResource(data) : nullptr;
  if (!bytes) return std::nullopt;
  // The bytes are copied into the string at the full resource size, so embedded zero bytes are
  // kept.
  return std::string(static_cast<const char*>(bytes), SizeofResource(module, info));
}

std::string TWin32Backend::ExecutablePath() const {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    // A path that does not fit is cut to the buffer, and its length then equals the buffer size.
    // For example, a result of 260 in a 260-character buffer doubles the buffer to 520 and the
    // call repeats.
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      // The path is converted to the UTF-8 that the component layer speaks.
      return Narrow(path);
    }
    path.resize(path.size() * 2);
  }
}

TShowState TWin32Backend::LaunchShowState() const {
  STARTUPINFOW info{};
  info.cb = sizeof info;
  GetStartupInfoW(&info);
  // Without this flag wShowWindow carries nothing, so the start is normal.
  if (!(info.dwFlags & STARTF_USESHOWWINDOW)) return TShowState::Normal;
  switch (info.wShowWindow) {
    case SW_SHOWMAXIMIZED: return TShowState::Maximized;
    // Every way of asking for a minimised start ("start /min" asks with
    // SW_SHOWMINIMIZED): the window starts minimised, and not active.
    case SW_SHOWMINNOACTIVE:
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_FORCEMINIMIZE: return TShowState::MinimizedInactive;
    default: return TShowState::Normal;
  }
}

void TWin32Backend::HandleMessage(MSG& message) {
  // A message to a child is handled on behalf of the top-level window that contains it; thread
  // messages have no window and so no form.
  HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
  TWin32FormPeer* form = root ? TWin32FormPeer::OfWindow(root) : nullptr;
  if (form) {
    form->ReportFocus();
    // A key that the form has taken for itself goes no further.
    if (form->PreTranslate(message)) return;
  }
  // Tab, the arrow keys, Esc, mnemonics: the platform's dialog navigation,
  // which dispatches whatever it does not use itself.
  if (!form || !IsDialogMessageW(root, &message)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // The form may have gone with the message.
  if (form && IsWindow(root))
    if (TWin32FormPeer* after = TWin32FormPeer::OfWindow(root)) after->ReportFocus();
}

void TWin32Backend::RunLoop() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) HandleMessage(message);
}

// The exit code 0 reaches the loop as WM_QUIT, which ends RunLoop.
void TWin32Backend::Quit() { PostQuitMessage(0); }

void TWin32Backend::ShowError(const std::string& title, const std::string& message) {
  // The box is owned by the active window, so it is modal to that window; both strings are
  // converted from UTF-8 to UTF-16.
  MessageBoxW(GetActiveWindow(), Widen(message).c_str(), Widen(title).c_str(), MB_OK | MB_ICONERROR);
}

void TWin32Backend::ReleaseInput() {
  // A held arrow repeats while the up-down has the mouse captured.
  ReleaseCapture();
}

}  // namespace vcl::win32
