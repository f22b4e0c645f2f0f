#include "vcl/win32/bit_btn_peer.h"

#include <string>

#include "vcl/win32/backend.h"
#include "vcl/win32/text.h"

namespace vcl::win32 {

namespace {

// The colour that the converted pictures carry where they are transparent.
constexpr COLORREF kTransparent = RGB(255, 0, 255);

HBITMAP LoadGlyph(const std::wstring& name) {
  return static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), name.c_str(), IMAGE_BITMAP, 0, 0, 0));
}

// One picture per button state, in the order of the PBS_ states: normal,
// hot, pressed, disabled, defaulted, stylus hot. The resources are named
// after the shared pictures ("ok" as VCL_OK and VCL_OK_DISABLED).
HIMAGELIST StockPicture(TBitBtnKind kind) {
  const char* glyph = StockGlyphName(kind);
  if (!glyph) return nullptr;
  std::string upper = std::string("VCL_") + glyph;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const std::wstring name = Widen(upper);
  HBITMAP normal = LoadGlyph(name);
  HBITMAP greyed = LoadGlyph(name + L"_DISABLED");
  HIMAGELIST list = nullptr;
  BITMAP info{};
  if (normal && greyed && GetObjectW(normal, sizeof info, &info)) {
    list = ImageList_Create(info.bmWidth, info.bmHeight, ILC_COLOR24 | ILC_MASK, 6, 0);
    for (HBITMAP state : {normal, normal, normal, greyed, normal, normal}) ImageList_AddMasked(list, state, kTransparent);
  }
  if (normal) DeleteObject(normal);
  if (greyed) DeleteObject(greyed);
  return list;
}

}  // namespace

TWin32BitBtnPeer::TWin32BitBtnPeer(TWin32Backend& backend, TBitBtn& control)
    : TWin32PeerOf(backend, control, CreateChild(backend, control, L"BUTTON", BS_PUSHBUTTON)) {
  SyncAll();
  ShowKind();
  ShowDefaultFrame();
}

TWin32BitBtnPeer::~TWin32BitBtnPeer() {
  // The button shows the picture list to its end: it goes first.
  DestroyHandle();
  if (FPicture) ImageList_Destroy(FPicture);
}

void TWin32BitBtnPeer::Command(HWND, WORD code) {
  if (code == BN_CLICKED) Backend().Deliver([this] { Button().Press(); });
}

void TWin32BitBtnPeer::Sync(TChange what) {
  if (!Handle()) return;
  switch (what) {
    case TChange::Kind:
      ShowKind();
      break;
    case TChange::DefaultFrame:
      ShowDefaultFrame();
      break;
    default:
      TWin32PeerOf::Sync(what);
  }
}

void TWin32BitBtnPeer::ShowKind() {
  HIMAGELIST picture = StockPicture(Button().Kind());
  BUTTON_IMAGELIST shown{};
  shown.himl = picture;
  shown.margin = RECT{4, 0, 0, 0};
  shown.uAlign = BUTTON_IMAGELIST_ALIGN_LEFT;
  SendMessageW(Handle(), BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&shown));
  if (FPicture) ImageList_Destroy(FPicture);
  FPicture = picture;
}

void TWin32BitBtnPeer::ShowDefaultFrame() {
  SendMessageW(Handle(), BM_SETSTYLE, Button().DefaultFrame() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

}  // namespace vcl::win32
