// A window that the system will not make, at the program's start: the
// program says which control's window and why, in its error box and on
// standard error, ends with exit code 1 once the box is dismissed, and does
// not wait on for messages with no window.
//
// The failure is the system's own: this program, run with --refuse, puts a
// computer-based-training hook (WH_CBT) on its thread whose HCBT_CREATEWND
// answer refuses the first window of a chosen class (and text), which makes
// CreateWindowExW fail as documented, having set the last error a failing
// system would (none, or the code given), and then starts the way the
// program does. Run without, it is the test, which starts itself so in a process of
// its own, reads the box from outside, dismisses it and times the end.
//
//   tst_win32_failed_start.exe --refuse CLASS[:TEXT] [ERROR]

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>

#include "caesar/caesar.h"
#include "vcl/application.h"
#include "vcl/win32/text.h"
#include "vcl/win32/win_api.h"

namespace {

using namespace std::chrono_literals;
using vcl::win32::Narrow;

// --- the started program -------------------------------------------------

// What the hook refuses: the first window of this class, and of this text
// when one is given.
struct TRefusal {
  std::wstring Class, Text;
  bool HasText = false;
  DWORD Error = 0;
  bool Done = false;
};
TRefusal gRefusal;

LRESULT CALLBACK RefuseWindow(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && !gRefusal.Done) {
    wchar_t name[256] = {};
    GetClassNameW(reinterpret_cast<HWND>(wParam), name, 256);
    const CREATESTRUCTW* made = reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs;
    const bool textMatches =
        !gRefusal.HasText || (made->lpszName && !IS_INTRESOURCE(made->lpszName) && gRefusal.Text == made->lpszName);
    if (lstrcmpiW(name, gRefusal.Class.c_str()) == 0 && textMatches) {
      // Only the first: the error box is made of the same system classes.
      gRefusal.Done = true;
      SetLastError(gRefusal.Error);
      return 1;
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

int RunRefusing(const std::wstring& refusal, DWORD error) {
  gRefusal.Error = error;
  const auto colon = refusal.find(L':');
  gRefusal.Class = refusal.substr(0, colon);
  if (colon != std::wstring::npos) {
    gRefusal.Text = refusal.substr(colon + 1);
    gRefusal.HasText = true;
  }
  HHOOK hook = SetWindowsHookExW(WH_CBT, RefuseWindow, nullptr, GetCurrentThreadId());
  if (!hook) {
    std::fputs("tst_win32_failed_start: the hook could not be set\n", stderr);
    return 2;
  }
  // The program's own start (app/main.cpp).
  vcl::Application->Initialize();
  vcl::Application->CreateForm(Form1);
  vcl::Application->Run();
  UnhookWindowsHookEx(hook);
  return vcl::Application->ExitCode();
}

// --- the test --------------------------------------------------------------

// This program started again with `arguments`, its standard output and
// error into a pipe; ended, if still running, when the test is.
class TStarted {
 public:
  explicit TStarted(const std::wstring& arguments) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE write = nullptr;
    if (!CreatePipe(&FRead, &write, &inherit, 0)) return;
    SetHandleInformation(FRead, HANDLE_FLAG_INHERIT, 0);
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring line = L"\"" + std::wstring(self) + L"\" " + arguments;
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    start.hStdOutput = write;
    start.hStdError = write;
    PROCESS_INFORMATION info{};
    if (CreateProcessW(self, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &info)) {
      FProcess = info.hProcess;
      FId = info.dwProcessId;
      CloseHandle(info.hThread);
    }
    CloseHandle(write);  // the child's copy is the only one left: the pipe ends with it
  }
  ~TStarted() {
    if (FProcess) {
      if (WaitForSingleObject(FProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(FProcess, 99);
        WaitForSingleObject(FProcess, 10000);
      }
      CloseHandle(FProcess);
    }
    if (FRead) CloseHandle(FRead);
  }
  TStarted(const TStarted&) = delete;
  TStarted& operator=(const TStarted&) = delete;

  bool Started() const { return FProcess != nullptr; }
  DWORD Id() const { return FId; }
  // Whether it has ended by `within`, and with what.
  bool Ended(std::chrono::milliseconds within) const {
    return WaitForSingleObject(FProcess, static_cast<DWORD>(within.count())) == WAIT_OBJECT_0;
  }
  bool Running() const { return WaitForSingleObject(FProcess, 0) == WAIT_TIMEOUT; }
  DWORD ExitCode() const {
    DWORD code = 0;
    GetExitCodeProcess(FProcess, &code);
    return code;
  }
  // What it has written so far (all of it, once it has ended), without
  // waiting for more.
  std::string Output() {
    DWORD ready = 0;
    while (PeekNamedPipe(FRead, nullptr, 0, nullptr, &ready, nullptr) && ready) {
      char buffer[512];
      DWORD got = 0;
      if (!ReadFile(FRead, buffer, sizeof buffer, &got, nullptr) || !got) break;
      FOutput.append(buffer, got);
    }
    return FOutput;
  }

 private:
  HANDLE FProcess = nullptr, FRead = nullptr;
  DWORD FId = 0;
  std::string FOutput;
};

struct TWindowSearch {
  DWORD Id;
  const wchar_t* Class;
  HWND Found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<TWindowSearch*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  if (owner != search->Id || !IsWindowVisible(window) || lstrcmpiW(name, search->Class) != 0) return TRUE;
  search->Found = window;
  return FALSE;
}

// A visible top-level window of process `id` of class `windowClass`.
HWND WindowOf(DWORD id, const wchar_t* windowClass) {
  TWindowSearch search{id, windowClass, nullptr};
  EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

// Waits, `within` at most, for a window of the process; none if it ends
// first or none comes.
HWND AwaitWindow(TStarted& program, const wchar_t* windowClass, std::chrono::milliseconds within) {
  const auto deadline = std::chrono::steady_clock::now() + within;
  while (std::chrono::steady_clock::now() < deadline) {
    if (HWND found = WindowOf(program.Id(), windowClass)) return found;
    if (program.Ended(50ms)) return WindowOf(program.Id(), windowClass);
  }
  return nullptr;
}

std::string TextOf(HWND window) {
  std::wstring text(1024, L'\0');
  // WM_GETTEXT: the system carries it across processes.
  const auto length = SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return Narrow(text);
}

struct TRefusedCase {
  const char* Name;
  const wchar_t* Refuse;
  // The last error the refusal leaves, and what the message ends with:
  // the system's text for it (any language) and its number.
  DWORD Error;
  // What the message starts with: the control, then the class of window.
  const char* Names;
};
std::ostream& operator<<(std::ostream& out, const TRefusedCase& c) { return out << c.Name; }

class FailedStart : public testing::TestWithParam<TRefusedCase> {};

TEST_P(FailedStart, SaysWhichWindowAndEndsWithCodeOne) {
  const TRefusedCase& c = GetParam();
  TStarted program(std::wstring(L"--refuse ") + c.Refuse + L" " + std::to_wstring(c.Error));
  ASSERT_TRUE(program.Started()) << "error " << GetLastError();
  // Wine may take a while over a program's first window.
  HWND box = AwaitWindow(program, L"#32770", 30s);
  ASSERT_NE(box, nullptr) << (program.Running()
                                  ? "no error box came up"
                                  : "ended without an error box, exit code " + std::to_string(program.ExitCode()) +
                                        ", output: " + program.Output());
  const std::string title = TextOf(box);
  // The message box's text is its control 0xFFFF, on Windows and Wine alike.
  const std::string message = TextOf(GetDlgItem(box, 0xFFFF));
  EXPECT_EQ(title, "tst_win32_failed_start");
  ASSERT_EQ(message.rfind(c.Names, 0), 0u) << message;
  const std::string reason = message.substr(std::string(c.Names).size());
  if (c.Error == 0) {
    EXPECT_EQ(reason, "it gave no reason.");
  } else {
    const std::string number = " (error " + std::to_string(c.Error) + ").";
    EXPECT_GT(reason.size(), number.size() + 1) << "no text for the error: " << reason;
    EXPECT_EQ(reason.substr(reason.size() - std::min(reason.size(), number.size())), number) << reason;
  }
  EXPECT_EQ(WindowOf(program.Id(), L"TForm1"), nullptr) << "a window is up beside the box";
  // The same message in one line on standard error, there while the box
  // is up (the box ends it with a full stop).
  std::string said = message;
  if (!said.empty() && said.back() == '.') said.pop_back();
  const std::string line = "tst_win32_failed_start: " + said;
  const std::string printed = program.Output();
  EXPECT_NE(printed.find(line), std::string::npos) << "not the line \"" << line << "\" but: " << printed;
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(program.Ended(10s)) << "still running 10 s after its error box was dismissed";
  EXPECT_EQ(program.ExitCode(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Refused, FailedStart,
    testing::Values(TRefusedCase{"form", L"TForm1", 0,
                                 "Form1 (TForm1): the window system could not make its window of class TForm1: "},
                    // Made inside the form's window, before any control's.
                    TRefusedCase{"announcer", L"STATIC:", 0,
                                 "Form1 (TForm1): the window system could not make its window of class STATIC: "},
                    TRefusedCase{"edit", L"EDIT", 0,
                                 "Edit1: the window system could not make its window of class EDIT: "},
                    // Out of memory, as a system short of it would say.
                    TRefusedCase{"up_down_out_of_memory", L"msctls_updown32", ERROR_NOT_ENOUGH_MEMORY,
                                 "UpDown1: the window system could not make its window of class msctls_updown32: "},
                    // A radio item, once its group's own window is there.
                    TRefusedCase{"radio_item", L"BUTTON:Decrypt", ERROR_NO_SYSTEM_RESOURCES,
                                 "RadioGroup1: the window system could not make its window of class BUTTON: "}),
    [](const testing::TestParamInfo<TRefusedCase>& info) { return std::string(info.param.Name); });

// The hook in place but matching nothing: the window comes up, no box, and
// closing it ends the program with 0; what the cases above see is the
// refusal's.
TEST(FailedStart, RefusingNothingStartsTheWindow) {
  TStarted program(L"--refuse NoSuchClass");
  ASSERT_TRUE(program.Started()) << "error " << GetLastError();
  HWND form = AwaitWindow(program, L"TForm1", 30s);
  ASSERT_NE(form, nullptr) << (program.Running() ? "no window came up" : "ended, output: " + program.Output());
  EXPECT_EQ(WindowOf(program.Id(), L"#32770"), nullptr);
  PostMessageW(form, WM_CLOSE, 0, 0);
  ASSERT_TRUE(program.Ended(10s)) << "still running 10 s after its window was closed";
  EXPECT_EQ(program.ExitCode(), 0u) << program.Output();
}

}  // namespace

int main(int argc, char** argv) {
  if ((argc == 3 || argc == 4) && std::string(argv[1]) == "--refuse")
    return RunRefusing(vcl::win32::Widen(argv[2]), argc == 4 ? std::stoul(argv[3]) : 0);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
