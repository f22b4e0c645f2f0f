#include "vcl/win32/backend.h"

#include "vcl/win32/bit_btn_peer.h"
#include "vcl/win32/form_peer.h"
#include "vcl/win32/radio_group_peer.h"
#include "vcl/win32/simple_peers.h"
#include "vcl/win32/text.h"
#include "vcl/win32/up_down_peer.h"

namespace vcl::win32 {

namespace {

BOOL CALLBACK FindShownForm(HWND window, LPARAM found) {
  if (!IsWindowVisible(window) || !TWin32FormPeer::OfWindow(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// The first visible window of this thread that is a form's.
HWND ShownFormWindow() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindShownForm, reinterpret_cast<LPARAM>(&found));
  return found;
}

}  // namespace

TWin32Backend::TWin32Backend() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&controls);
  TWin32PanelPeer::RegisterWindowClass();
  RegisterPeer<TForm>([this](TForm& c) { return std::make_unique<TWin32FormPeer>(*this, c); });
  RegisterPeer<TPanel>([this](TPanel& c) { return std::make_unique<TWin32PanelPeer>(*this, c); });
  RegisterPeer<TGroupBox>([this](TGroupBox& c) { return std::make_unique<TWin32GroupBoxPeer>(*this, c); });
  RegisterPeer<TLabel>([this](TLabel& c) { return std::make_unique<TWin32LabelPeer>(*this, c); });
  RegisterPeer<TStaticText>([this](TStaticText& c) { return std::make_unique<TWin32LabelPeer>(*this, c); });
  RegisterPeer<TEdit>([this](TEdit& c) { return std::make_unique<TWin32EditPeer>(*this, c); });
  RegisterPeer<TUpDown>([this](TUpDown& c) { return std::make_unique<TWin32UpDownPeer>(*this, c); });
  RegisterPeer<TRadioGroup>([this](TRadioGroup& c) { return std::make_unique<TWin32RadioGroupPeer>(*this, c); });
  RegisterPeer<TBitBtn>([this](TBitBtn& c) { return std::make_unique<TWin32BitBtnPeer>(*this, c); });
}

TWin32Backend::~TWin32Backend() {
  if (FMeasuring) DeleteDC(FMeasuring);
}

HDC TWin32Backend::MeasuringContext() {
  if (!FMeasuring) FMeasuring = CreateCompatibleDC(nullptr);
  return FMeasuring;
}

std::optional<std::string> TWin32Backend::Resource(std::string_view name) const {
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC info = FindResourceW(module, Widen(name).c_str(), MAKEINTRESOURCEW(10));  // RT_RCDATA
  if (!info) return std::nullopt;
  HGLOBAL data = LoadResource(module, info);
  const void* bytes = data ? LockResource(data) : nullptr;
  if (!bytes) return std::nullopt;
  return std::string(static_cast<const char*>(bytes), SizeofResource(module, info));
}

std::string TWin32Backend::ExecutablePath() const {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      return Narrow(path);
    }
    path.resize(path.size() * 2);
  }
}

TShowState TWin32Backend::LaunchShowState() const {
  STARTUPINFOW info{};
  info.cb = sizeof info;
  GetStartupInfoW(&info);
  if (!(info.dwFlags & STARTF_USESHOWWINDOW)) return TShowState::Normal;
  switch (info.wShowWindow) {
    case SW_SHOWMAXIMIZED:
      return TShowState::Maximized;
    // Every way of asking for a minimised start ("start /min" asks with
    // SW_SHOWMINIMIZED): the window starts minimised, and not active.
    case SW_SHOWMINNOACTIVE:
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_FORCEMINIMIZE:
      return TShowState::MinimizedInactive;
    default:
      return TShowState::Normal;
  }
}

namespace {

// Messages that neither move the focus nor act on it: painting, the mouse
// passing over, a mouse button let go (a control takes the focus on the
// press), and timers (an arrow's repeat). They go straight to their window,
// without the form's keys, the dialog navigation and the look at where the
// focus went. (Measured under Wine 8.0, bench/wine_click.sh -r 2 -c 100:
// without this, about 6 more round trips to the wineserver a click, from
// 244 to 256-259 reads and writes, the hand-written window's 237-246.)
bool LeavesFocus(UINT message) {
  switch (message) {
    case WM_PAINT:
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_XBUTTONUP:
    case WM_TIMER:
      return true;
    default:
      return false;
  }
}

}  // namespace

void TWin32Backend::HandleMessage(MSG& message) {
  if (LeavesFocus(message.message)) {
    DispatchMessageW(&message);
    return;
  }
  HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
  TWin32FormPeer* form = root ? TWin32FormPeer::OfWindow(root) : nullptr;
  // (What the focus did before this message matters only to a key that the
  // form takes, and PreTranslate asks for it then.)
  if (form && form->PreTranslate(message)) return;
  // Space on a button and the arrow keys among radio items: the platform's
  // dialog navigation, which dispatches whatever it does not use itself.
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

void TWin32Backend::Quit() { PostQuitMessage(0); }

void TWin32Backend::ShowError(const std::string& title, const std::string& message, std::function<void()> closed) {
  // Owned by the form's own window, not the active one: that is nobody's
  // while the program is not in front, and the box would then leave the
  // form open to input.
  MessageBoxW(ShownFormWindow(), Widen(message).c_str(), Widen(title).c_str(), MB_OK | MB_ICONERROR);
  closed();
}

void TWin32Backend::ReleaseInput() {
  // A held arrow repeats while the up-down has the mouse captured.
  ReleaseCapture();
}

}  // namespace vcl::win32
