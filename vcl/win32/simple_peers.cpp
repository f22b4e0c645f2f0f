/*
 * Native peers for panels, group boxes, labels and edit boxes. Each constructor creates its child
 * window through CreateChild and then runs SyncAll to push the control's state onto it. The panel
 * has a window class of its own. Its procedure first hands commands, notifications and colour
 * requests from its children to their peers through Route, then paints the panel's bevel and
 * caption. The group box gets the same routing through a subclass, and the label and edit peers
 * tell accessibility clients when a name or value they feed has changed.
 */
#include "vcl/win32/simple_peers.h"

#include "vcl/up_down.h"
#include "vcl/win32/accessibility.h"
#include "vcl/win32/fonts.h"
#include "vcl/win32/text.h"

namespace vcl::win32 {

const wchar_t* const TWin32PanelPeer::kClassName = L"VclPanel";

TWin32PanelPeer::TWin32PanelPeer(TWin32Backend& backend, TPanel& control)
    // A container for the dialog navigation: the arrow keys walk into its children.
    : TPeerOf(backend, control,
              CreateChild(backend, control, kClassName, MarkedCaption(control), WS_CLIPCHILDREN, WS_EX_CONTROLPARENT)) {
  SyncAll();
}

void TWin32PanelPeer::RegisterWindowClass() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW panel{};
  panel.cbSize = sizeof panel;
  // An existing registration is kept as it is, so a second call does nothing.
  if (GetClassInfoExW(instance, kClassName, &panel)) return;
  panel.lpfnWndProc = WindowProc;
  panel.hInstance = instance;
  panel.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // A class brush taken from a system colour is given, by the system's convention, as that
  // colour's index plus one.
  panel.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  panel.lpszClassName = kClassName;
  RegisterClassExW(&panel);
}

LRESULT CALLBACK TWin32PanelPeer::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // Messages from the children reach the children's own peers before the panel handles anything
  // itself.
  if (Route(message, wParam, lParam, result)) return result;
  // This is null until the peer has adopted the window, for instance for messages sent during its
  // creation; those messages fall through to the default procedure.
  auto* self = dynamic_cast<TWin32PanelPeer*>(Of(window));
  switch (message) {
    case WM_ERASEBKGND:
      if (!self) break;
      {
        RECT r;
        GetClientRect(window, &r);
        FillRect(reinterpret_cast<HDC>(wParam), &r, self->BackgroundBrush());
      }
      // A nonzero result tells the system that the background has been erased.
      return 1;
    case WM_PAINT:
      if (!self) break;
      self->Paint();
      return 0;
    case WM_SIZE:
      InvalidateRect(window, nullptr, TRUE);  // the bevel runs along the edges
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void TWin32PanelPeer::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(Handle(), &paint);
  RECT r;
  GetClientRect(Handle(), &r);
  DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
  const std::wstring caption = MarkedCaption(Control());
  if (!caption.empty()) {
    // The old font is selected back before EndPaint, so the context is returned as it was given.
    HGDIOBJ old = SelectObject(dc, FontHandle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, TextColorOn(Control().Font().Color(), ToColorRef(Control().Color(), COLOR_BTNFACE)));
    DrawTextW(dc, caption.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
  }
  EndPaint(Handle(), &paint);
}

TWin32GroupBoxPeer::TWin32GroupBoxPeer(TWin32Backend& backend, TGroupBox& control)
    : TPeerOf(backend, control,
              CreateChild(backend, control, L"BUTTON", MarkedCaption(control), BS_GROUPBOX | WS_CLIPCHILDREN,
                          WS_EX_CONTROLPARENT)) {
  // Left alone, a system group box would send its children's commands, notifications and colour
  // requests to its own default procedure; the subclass routes them to the children's peers
  // instead.
  RouteChildrenOf(Handle());
  SyncAll();
}

TWin32LabelPeer::TWin32LabelPeer(TWin32Backend& backend, TControl& control)
    : TPeerOf(backend, control, CreateChild(backend, control, L"STATIC", MarkedCaption(control), SS_LEFT)) {
  SyncAll();
}

// Answers the static control's colour request. The text colour is derived from the font colour and
// the background, and the returned brush fills the rest of the control.
HBRUSH TWin32LabelPeer::ControlColor(HDC dc) {
  const COLORREF background = ToColorRef(Control().Color(), COLOR_BTNFACE);
  SetTextColor(dc, TextColorOn(Control().Font().Color(), background));
  SetBkColor(dc, background);
  return BackgroundBrush();
}

void TWin32LabelPeer::SyncText() {
  TWin32Peer::SyncText();
  // A caption names its box, and the box's arrow pair.
  if (auto* box = dynamic_cast<const TEdit*>(Control().FocusControl())) {
    NotifyChanged(EVENT_OBJECT_NAMECHANGE, box);
    NotifyChanged(EVENT_OBJECT_NAMECHANGE, ArrowsReading(*box));
  }
}

void TWin32LabelPeer::ApplyAutoSize() {
  const SIZE size = TextExtent(MarkedCaption(Control()));
  RECT now{};
  GetWindowRect(Handle(), &now);
  // The window is resized only when the measured extent differs from its size, so a repeated sync
  // moves nothing.
  if (now.right - now.left != size.cx || now.bottom - now.top != size.cy)
    SetWindowPos(Handle(), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The core keeps designed units.
  Control().AdjustedSize(Designed(size.cx), Designed(size.cy));
}

TWin32EditPeer::TWin32EditPeer(TWin32Backend& backend, TEdit& control)
    : TPeerOf(
          backend, control,
          CreateChild(backend, control, L"EDIT", Widen(control.Text()), ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE)) {
  AnswerForControl(Handle(), control, false);
  SyncAll();
}

void TWin32EditPeer::SyncText() {
  SetNativeText(Widen(Control().Text()));
  // The arrow pair that steps this box reads out its letter.
  NotifyChanged(EVENT_OBJECT_VALUECHANGE, ArrowsReading(static_cast<const TEdit&>(Control())));
}

}  // namespace vcl::win32
