// The behaviour suite's driver for the Win32 backend: real keyboard input
// (SendInput, which goes through the system's input queue to the window
// with the focus and keeps the keyboard state, Shift and Alt included, as
// a keyboard does), and the window messages that real mouse input produces,
// posted to the window the system would hand them to; both pumped through
// the program's own message handling (the form's keys, then the dialog
// navigation). What the live controls show is read back with the system's
// own messages.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "caesar/caesar.h"
#include "driver.h"
#include "vcl/application.h"
#include "vcl/win32/backend.h"
#include "vcl/win32/peer.h"
#include "vcl/win32/text.h"

using namespace vcl;

namespace {

INPUT KeyInput(WORD virtualKey, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

// Counts the presses an up-down reports to its parent, the raw input of a
// held arrow.
struct TPressCounter {
  HWND UpDown;
  int Presses = 0;
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self) {
    auto* counter = reinterpret_cast<TPressCounter*>(self);
    if (message == WM_NOTIFY) {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->hwndFrom == counter->UpDown && header->code == UDN_DELTAPOS) ++counter->Presses;
    }
    return DefSubclassProc(window, message, wParam, lParam);
  }
};

class TWin32Driver : public TDriver {
 public:
  ~TWin32Driver() override { Close(); }

  void Open() override {
    Close();
    auto backend = std::make_unique<win32::TWin32Backend>();
    FBackend = backend.get();
    FApplication = std::make_unique<TApplication>(std::move(backend));
    FApplication->CreateForm(FForm);
    ASSERT_NE(FForm, nullptr);
    FForm->Show();
    ASSERT_TRUE(WaitUntil([&] {
      return IsWindowVisible(Window()) && GetForegroundWindow() == Window() && GetFocus() != nullptr;
    })) << "the window never became the active one";
  }

  TForm1& Form() override { return *FForm; }
  TApplication& Application() override { return *FApplication; }

  void Click(const std::string& control) override {
    RECT r;
    GetClientRect(Handle(control), &r);
    ClickAt(Handle(control), {(r.right - r.left) / 2, (r.bottom - r.top) / 2});
  }

  void ClickItem(const std::string& radioGroup, int index) override {
    HWND item = Item(radioGroup, index);
    RECT r;
    GetClientRect(item, &r);
    // On the button's circle: a click there checks it, as on its text.
    ClickAt(item, {6, (r.bottom - r.top) / 2});
  }

  void ClickArrow(const std::string& upDown, bool up) override {
    HWND arrows = Handle(upDown);
    RECT r;
    GetClientRect(arrows, &r);
    const POINT at{r.right / 2, up ? r.bottom / 4 : r.bottom * 3 / 4};
    ClickAt(arrows, at);
  }

  void HoldArrow(const std::string& upDown, bool up, int repeats) override {
    HWND arrows = Handle(upDown);
    RECT r;
    GetClientRect(arrows, &r);
    TPressCounter counter{arrows};
    HWND parent = GetParent(arrows);
    SetWindowSubclass(parent, TPressCounter::Proc, 77, reinterpret_cast<DWORD_PTR>(&counter));
    POINT at{r.right / 2, up ? r.bottom / 4 : r.bottom * 3 / 4};
    HWND target = HitTarget(arrows, at);
    PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    // One message at a time, so that the release comes right after the
    // press that reached the count, before the next repeat.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (counter.Presses < repeats + 1 && std::chrono::steady_clock::now() < deadline) PumpOne(50);
    PostMessageW(target, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    Settle();
    RemoveWindowSubclass(parent, TPressCounter::Proc, 77);
    EXPECT_EQ(counter.Presses, repeats + 1)
        << "the arrow repeated " << counter.Presses - 1 << " times, not " << repeats;
  }

  void Key(TKey key, TShiftState shift) override {
    // The modifiers go down first and up last, as fingers press them; the
    // system keeps the keyboard state that the program reads.
    std::vector<WORD> held;
    if (shift & ssShift) held.push_back(VK_SHIFT);
    if (shift & ssCtrl) held.push_back(VK_CONTROL);
    if (shift & ssAlt) held.push_back(VK_MENU);
    std::vector<INPUT> inputs;
    for (WORD modifier : held) inputs.push_back(KeyInput(modifier, false));
    inputs.push_back(KeyInput(static_cast<WORD>(key), false));
    inputs.push_back(KeyInput(static_cast<WORD>(key), true));
    for (auto it = held.rbegin(); it != held.rend(); ++it) inputs.push_back(KeyInput(*it, true));
    const UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    EXPECT_EQ(sent, inputs.size()) << "SendInput: error " << GetLastError();
    // Handled once the last key's release has come through, unless the
    // key closed the window, which then hears no more of the keyboard.
    const WORD last = inputs.back().ki.wVk;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    FReleased = 0;
    while (FReleased != last && WindowShown() && std::chrono::steady_clock::now() < deadline) PumpOne(50);
    EXPECT_TRUE(FReleased == last || !WindowShown()) << "the key's release never came through";
    Settle();
  }

  // What the window manager's close request comes as.
  void RequestClose() override {
    PostMessageW(Window(), WM_SYSCOMMAND, SC_CLOSE, 0);
    Settle();
  }

  std::string Text(const std::string& control) override {
    HWND window = control == "Form1" ? Window() : Handle(control);
    const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const auto copied = SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(copied));
    return win32::Narrow(text);
  }

  bool Enabled(const std::string& control) override { return IsWindowEnabled(Handle(control)); }

  // The frame is the button's style, which the dialog manager also reads.
  bool DefaultFrame(const std::string& button) override {
    return (GetWindowLongPtrW(Handle(button), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  }

  int CheckedItem(const std::string& radioGroup) override {
    for (int i = 0;; ++i) {
      HWND item = Item(radioGroup, i);
      if (!item) return -1;
      if (SendMessageW(item, BM_GETCHECK, 0, 0) == BST_CHECKED) return i;
    }
  }

  std::string Focused() override {
    HWND focus = GetFocus();
    if (!focus || focus == Window()) return "";
    for (int i = 0; i < FForm->ComponentCount(); ++i) {
      auto* control = dynamic_cast<TControl*>(FForm->Components(i));
      win32::TWin32Peer* peer = control ? win32::TWin32Peer::Of(*control) : nullptr;
      if (!peer) continue;
      // A radio item stands for its group.
      if (peer->Handle() == focus ||
          (peer->Handle() == GetParent(focus) && control->Name().rfind("RadioGroup", 0) == 0))
        return control->Name();
    }
    return "?";
  }

  bool WindowShown() override { return IsWindowVisible(Window()); }

  TRect Bounds(const std::string& control) override {
    HWND window = control == "Form1" ? Window() : Handle(control);
    RECT r;
    GetWindowRect(window, &r);
    if (control != "Form1") MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
  }

  // The system's DPI for the window, from user32 where it has it.
  double Scale() override {
    using TDpiForWindow = UINT(WINAPI*)(HWND);
    const auto forWindow = reinterpret_cast<TDpiForWindow>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    const UINT dpi = forWindow ? forWindow(Window()) : 0;
    return dpi ? dpi / 96.0 : 1.0;
  }

  void Pump(int ms) override {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return;
      PumpOne(static_cast<DWORD>(left.count()));
    }
  }

 private:
  HWND Window() const { return win32::TWin32Peer::Of(*FForm)->Handle(); }
  HWND Handle(const std::string& control) const {
    auto* c = dynamic_cast<TControl*>(FForm->FindComponent(control));
    win32::TWin32Peer* peer = c ? win32::TWin32Peer::Of(*c) : nullptr;
    EXPECT_NE(peer, nullptr) << "no window for " << control;
    return peer ? peer->Handle() : nullptr;
  }
  HWND Item(const std::string& radioGroup, int index) const {
    HWND item = GetWindow(Handle(radioGroup), GW_CHILD);
    for (int i = 0; item && i < index; ++i) item = GetWindow(item, GW_HWNDNEXT);
    return item;
  }

  // The window that the system hands a click at `at` (in `window`'s client
  // coordinates) to: disabled windows and those that are transparent to
  // the mouse let it through to what lies beneath.
  // The pointer goes there too, as a real one would be: the system tells
  // the window where the pointer is from time to time (an up-down repeats
  // only while the pointer stays on its arrow).
  static HWND HitTarget(HWND window, POINT& at) {
    POINT screen = at;
    ClientToScreen(window, &screen);
    SetCursorPos(screen.x, screen.y);
    HWND target = WindowFromPoint(screen);
    at = screen;
    ScreenToClient(target, &at);
    return target;
  }
  void ClickAt(HWND window, POINT at) {
    HWND target = HitTarget(window, at);
    const LPARAM where = MAKELPARAM(at.x, at.y);
    PostMessageW(target, WM_MOUSEMOVE, 0, where);
    PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, where);
    PostMessageW(target, WM_LBUTTONUP, 0, where);
    Settle();
  }

  // Handles one message, waiting for one at most `ms`.
  void PumpOne(DWORD ms) {
    MSG message;
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
      if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) return;
    }
    // The application's Terminate posts a quit for a loop that the tests
    // do not run.
    if (message.message == WM_QUIT) return;
    Handle(message);
  }
  // Through the program's own handling, noting each key's release.
  void Handle(MSG& message) {
    if (message.message == WM_KEYUP || message.message == WM_SYSKEYUP) FReleased = static_cast<WORD>(message.wParam);
    FBackend->HandleMessage(message);
  }
  // Handles what is queued, the posted input included.
  void Settle() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    MSG message;
    // Out of time before a message is taken, never after: one taken and
    // left unhandled would be input lost (a click's press, on a machine
    // slow enough to use up the time).
    while (std::chrono::steady_clock::now() < deadline && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
      if (message.message != WM_QUIT) Handle(message);
  }
  void Close() {
    // The application frees the form but leaves our reference alone (it
    // clears references only when its loop ends).
    FApplication.reset();
    FForm = nullptr;
    FBackend = nullptr;
  }

  std::unique_ptr<TApplication> FApplication;
  win32::TWin32Backend* FBackend = nullptr;
  TForm1* FForm = nullptr;
  WORD FReleased = 0;  // the key whose release came last
};

}  // namespace

std::unique_ptr<TDriver> MakeDriver() { return std::make_unique<TWin32Driver>(); }

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
