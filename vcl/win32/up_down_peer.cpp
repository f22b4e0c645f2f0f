#include "vcl/win32/up_down_peer.h"

#include "vcl/win32/accessibility.h"
#include "vcl/win32/backend.h"

namespace vcl::win32 {

namespace {

// The focus cue that the native control does not draw: a frame two pixels
// wide along its edge, in the system's button text colour, over what the
// control has painted (in solid colour: the same however often it is drawn).
void DrawFocusFrame(HWND window, HDC dc) {
  RECT r;
  GetClientRect(window, &r);
  for (int ring = 0; ring < 2; ++ring, InflateRect(&r, -1, -1)) FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNTEXT));
}

// The frame is drawn while the control has the keyboard focus, unless the
// window hides focus cues (until the keyboard is used, where the system
// says so).
bool FocusCue(TWin32Peer& peer, HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  auto& upDown = static_cast<TWin32UpDownPeer&>(peer);
  switch (message) {
    case WM_ERASEBKGND: {
      // The control's ground, which the arrows leave showing between them.
      RECT r;
      GetClientRect(window, &r);
      FillRect(reinterpret_cast<HDC>(wParam), &r, peer.BackgroundBrush());
      result = 1;
      return true;
    }
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      if (!upDown.Focused() || (SendMessageW(window, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS)) return false;
      // The control paints itself first, the frame over it. A paint is
      // drawn whole into the paint's own context, through WM_PRINTCLIENT,
      // which controls answer (the system's AnimateWindow relies on it).
      if (message == WM_PRINTCLIENT) {
        result = peer.Native(message, wParam, lParam);
        DrawFocusFrame(window, reinterpret_cast<HDC>(wParam));
      } else {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        peer.Native(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        DrawFocusFrame(window, dc);
        EndPaint(window, &paint);
        result = 0;
      }
      return true;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // Kept from the focus messages, which tell the control when it gains
      // and loses the focus.
      upDown.SetFocused(message == WM_SETFOCUS);
      [[fallthrough]];
    case WM_UPDATEUISTATE:
      InvalidateRect(window, nullptr, TRUE);
      return false;
    default:
      return false;
  }
}

}  // namespace

// No UDS_ARROWKEYS: those would go to a buddy; the form steps a focused
// up-down on Up and Down itself. No UDS_WRAP: the control decides.
TWin32UpDownPeer::TWin32UpDownPeer(TWin32Backend& backend, TUpDown& control)
    : TPeerOf(backend, control, CreateChild(backend, control, UPDOWN_CLASSW, L"", 0)) {
  AnswerForControl(Handle(), control, true);
  Hook(Handle(), FocusCue);
  SyncAll();
  Sync(TChange::Range);
  Sync(TChange::Position);
}

std::int16_t TWin32UpDownPeer::Position() const {
  // The low word is the position; without a buddy the high word may flag
  // that no buddy could be read, which does not concern the position.
  const LRESULT result = SendMessageW(Handle(), UDM_GETPOS, 0, 0);
  return static_cast<std::int16_t>(LOWORD(result));
}

bool TWin32UpDownPeer::Notify(const NMHDR& header, LRESULT& result) {
  if (header.code != UDN_DELTAPOS) return false;
  const auto& change = reinterpret_cast<const NMUPDOWN&>(header);
  // The native delta points up the range; with an inverted range the up
  // arrow steps down it.
  const bool upRange = UpDown().Max() >= UpDown().Min();
  const TUDBtnType button = (change.iDelta > 0) == upRange ? btNext : btPrev;
  Backend().Deliver([this, button] { UpDown().ArrowPressed(button); });
  result = 1;  // the native control keeps its position; the control has set it
  return true;
}

void TWin32UpDownPeer::SyncRange() {
  SendMessageW(Handle(), UDM_SETRANGE32, static_cast<WPARAM>(UpDown().Min()), static_cast<LPARAM>(UpDown().Max()));
}

void TWin32UpDownPeer::SyncPosition() { SendMessageW(Handle(), UDM_SETPOS32, 0, UpDown().StoredPosition()); }

}  // namespace vcl::win32
