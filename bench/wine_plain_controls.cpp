// The yardstick for the click benchmark (wine_click.sh): the cipher
// window's controls written by hand on the plain Win32 API, the way a small
// dialog program would be, at the places the layout gives them (in the
// form's client coordinates): group boxes, captions, the four letter boxes
// (disabled edits in Courier New), the two up-downs (65 to 90, no wrap,
// no buddy), the direction as two radio buttons in a group box, and three
// push buttons. An arrow click writes the letter into its box and nothing
// else; the key's arrows write the key's shift as well. It ends when it is
// closed.
#include <windows.h>
#include <commctrl.h>

namespace {

HWND Edit1, Edit2, Edit4, UpDown1, UpDown2;

HWND Child(HWND parent, const wchar_t* windowClass, const wchar_t* text, DWORD style, int x, int y, int w, int h,
           HFONT font, DWORD exStyle = 0) {
  HWND child = CreateWindowExW(exStyle, windowClass, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return child;
}

HWND Arrows(HWND parent, int x, int y, int position) {
  HWND arrows = CreateWindowExW(0, UPDOWN_CLASSW, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP, x, y, 17, 25, parent,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
  SendMessageW(arrows, UDM_SETRANGE32, 65, 90);
  SendMessageW(arrows, UDM_SETPOS32, 0, position);
  return arrows;
}

void Build(HWND form) {
  HFONT sans = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"MS Sans Serif");
  HFONT mono = CreateFontW(-16, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Courier New");
  const DWORD box = ES_LEFT | ES_AUTOHSCROLL | WS_DISABLED;
  Child(form, L"STATIC", L"Arbeitsstand:", SS_LEFT, 48, 24, 65, 17, sans);
  Child(form, L"STATIC", L"19.3.2021", SS_LEFT, 120, 24, 52, 17, sans);
  Child(form, L"BUTTON", L"Eingabeseite", BS_GROUPBOX, 24, 48, 249, 129, sans);
  Child(form, L"STATIC", L"Plaintext", SS_LEFT, 48, 72, 40, 13, sans);
  Edit1 = Child(form, L"EDIT", L"A", box, 104, 64, 25, 26, mono, WS_EX_CLIENTEDGE);
  UpDown1 = Arrows(form, 128, 64, 65);
  Child(form, L"STATIC", L"A verschoben um:", SS_LEFT, 168, 88, 90, 17, sans);
  Child(form, L"STATIC", L"Key", SS_LEFT, 48, 136, 22, 17, sans);
  Edit2 = Child(form, L"EDIT", L"C", box, 104, 119, 25, 26, mono, WS_EX_CLIENTEDGE);
  UpDown2 = Arrows(form, 128, 120, 67);
  Edit4 = Child(form, L"EDIT", L"2", box, 200, 119, 25, 26, mono, WS_EX_CLIENTEDGE);
  Child(form, L"BUTTON", L"Ausgabeseite", BS_GROUPBOX, 288, 48, 129, 129, sans);
  Child(form, L"STATIC", L"Ciphertext", SS_LEFT, 336, 88, 47, 13, sans);
  Child(form, L"EDIT", L"C", box, 344, 119, 25, 26, mono, WS_EX_CLIENTEDGE);
  Child(form, L"BUTTON", L"Programmsteuerung", BS_GROUPBOX, 24, 192, 401, 153, sans);
  Child(form, L"BUTTON", L"Chiffrierrichtung", BS_GROUPBOX, 40, 224, 121, 89, sans);
  HWND encrypt = Child(form, L"BUTTON", L"Encrypt", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 48, 244, 105, 20, sans);
  Child(form, L"BUTTON", L"Decrypt", BS_AUTORADIOBUTTON, 48, 272, 105, 20, sans);
  SendMessageW(encrypt, BM_SETCHECK, BST_CHECKED, 0);
  Child(form, L"BUTTON", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 248, 224, 145, 25, sans);
  Child(form, L"BUTTON", L"&Wiederholen", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 248, 256, 145, 25, sans);
  Child(form, L"BUTTON", L"S&chlie\u00DFen", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 248, 288, 145, 25, sans);
}

void Letter(HWND edit, int code) {
  const wchar_t text[2] = {static_cast<wchar_t>(code), 0};
  SetWindowTextW(edit, text);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      Build(window);
      return 0;
    case WM_VSCROLL: {
      // An up-down reports its new position once it has taken it.
      if (LOWORD(wParam) != SB_THUMBPOSITION) return 0;
      const auto from = reinterpret_cast<HWND>(lParam);
      const int position = static_cast<int>(SendMessageW(from, UDM_GETPOS32, 0, 0));
      if (from == UpDown1) Letter(Edit1, position);
      if (from == UpDown2) {
        Letter(Edit2, position);
        wchar_t shift[3] = {0, 0, 0};
        const int n = position - 'A';
        if (n >= 10) {
          shift[0] = static_cast<wchar_t>('0' + n / 10);
          shift[1] = static_cast<wchar_t>('0' + n % 10);
        } else {
          shift[0] = static_cast<wchar_t>('0' + n);
        }
        SetWindowTextW(Edit4, shift);
      }
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  WNDCLASSEXW info{};
  info.cbSize = sizeof info;
  info.lpfnWndProc = WindowProc;
  info.hInstance = instance;
  info.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  info.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  info.lpszClassName = L"PlainControls";
  RegisterClassExW(&info);
  HWND window = CreateWindowExW(0, L"PlainControls", L"C\u00C4SAR-Chiffrierung", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                327, 172, 465, 403, nullptr, nullptr, instance, nullptr);
  ShowWindow(window, show);
  UpdateWindow(window);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
