#include "vcl/win32/bit_btn_peer.h"

#include <string>

#include "vcl/win32/backend.h"
#include "vcl/win32/dpi.h"
#include "vcl/win32/text.h"

namespace vcl::win32 {

namespace {

// The sizes the stock pictures are drawn at: designed, 1.5 and 2 times.
constexpr int kGlyphSizes[] = {18, 27, 36};

HICON LoadGlyph(const std::wstring& name, int size) {
  return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), name.c_str(), IMAGE_ICON, size, size, 0));
}

// One picture per button state, in the order of the PBS_ states: normal,
// hot, pressed, disabled, defaulted, stylus hot. The resources are icons
// named after the shared pictures ("ok" as VCL_OK and VCL_OK_DISABLED);
// of their sizes the largest that the scaled picture has room for, so that
// no picture is stretched on its pixel grid (at 125 % the designed one).
HIMAGELIST StockPicture(TBitBtnKind kind, UINT dpi) {
  const char* glyph = StockGlyphName(kind);
  if (!glyph) return nullptr;
  std::string upper = std::string("VCL_") + glyph;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const std::wstring name = Widen(upper);
  int size = kGlyphSizes[0];
  for (int each : kGlyphSizes)
    if (each <= Scaled(kGlyphSizes[0], dpi)) size = each;
  HICON normal = LoadGlyph(name, size);
  HICON greyed = LoadGlyph(name + L"_DISABLED", size);
  HIMAGELIST list = nullptr;
  if (normal && greyed) {
    // Each picture goes in once and is copied within the list to the
    // other states: an icon put in is converted anew each time (under Wine
    // from half a millisecond to several), a copy is a block transfer.
    list = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 6, 0);
    ImageList_SetImageCount(list, 6);
    ImageList_ReplaceIcon(list, 0, normal);
    ImageList_ReplaceIcon(list, 3, greyed);
    for (int state : {1, 2, 4, 5}) ImageList_Copy(list, state, list, 0, ILCF_MOVE);
  }
  if (normal) DestroyIcon(normal);
  if (greyed) DestroyIcon(greyed);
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
  HIMAGELIST picture = StockPicture(Button().Kind(), Dpi());
  BUTTON_IMAGELIST shown{};
  shown.himl = picture;
  shown.margin = RECT{Scaled(4), 0, 0, 0};
  shown.uAlign = BUTTON_IMAGELIST_ALIGN_LEFT;
  SendMessageW(Handle(), BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&shown));
  if (FPicture) ImageList_Destroy(FPicture);
  FPicture = picture;
}

void TWin32BitBtnPeer::DpiChanged() {
  TWin32PeerOf::DpiChanged();
  ShowKind();
}

void TWin32BitBtnPeer::ShowDefaultFrame() {
  SendMessageW(Handle(), BM_SETSTYLE, Button().DefaultFrame() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

}  // namespace vcl::win32
