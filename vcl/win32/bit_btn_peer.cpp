#include "vcl/win32/bit_btn_peer.h"

#include <string>

#include "vcl/win32/backend.h"
#include "vcl/win32/dpi.h"
#include "vcl/win32/text.h"

namespace vcl::win32 {

namespace {

HICON LoadGlyph(const std::wstring& name, int size) {
  return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), name.c_str(), IMAGE_ICON, size, size, 0));
}

// The stock picture of `kind`, normal or greyed, as a list of one picture,
// which a button shows in all its states. The resources are icons named
// after the shared pictures ("ok" as VCL_OK and VCL_OK_DISABLED); of their
// sizes the largest that the scaled picture has room for, so that no
// picture is stretched on its pixel grid (at 125 % the designed one).
// A list of the six states would hold the greyed picture beside the normal
// one, but load and convert both as each button is made, where most are
// never greyed: the greyed one is made when a button is first greyed.
HIMAGELIST StockPicture(TBitBtnKind kind, bool greyed, UINT dpi) {
  const char* glyph = StockGlyphName(kind);
  if (!glyph) return nullptr;
  std::string upper = std::string("VCL_") + glyph + (greyed ? "_DISABLED" : "");
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  int size = kStockGlyphSizes[0];
  for (int each : kStockGlyphSizes)
    if (each <= Scaled(kStockGlyphSizes[0], dpi)) size = each;
  HICON picture = LoadGlyph(Widen(upper), size);
  if (!picture) return nullptr;
  HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 1, 0);
  // The icon's own pictures, not the icon: an icon put in is copied
  // afresh from its resource first.
  ICONINFO info{};
  const bool taken = GetIconInfo(picture, &info);
  if (list && !(taken && ImageList_Add(list, info.hbmColor, info.hbmMask) >= 0)) {
    ImageList_Destroy(list);
    list = nullptr;
  }
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  DestroyIcon(picture);
  return list;
}

}  // namespace

TWin32BitBtnPeer::TWin32BitBtnPeer(TWin32Backend& backend, TBitBtn& control)
    : TPeerOf(backend, control, CreateChild(backend, control, L"BUTTON", MarkedCaption(control), BS_PUSHBUTTON)) {
  SyncAll();  // the picture with the rest (SyncEnabled)
  ShowDefaultFrame();
}

TWin32BitBtnPeer::~TWin32BitBtnPeer() {
  // The button shows a picture list to its end: it goes first.
  DestroyHandle();
  ForgetPictures();
}

void TWin32BitBtnPeer::ForgetPictures() {
  for (HIMAGELIST& list : FPictures) {
    if (list) ImageList_Destroy(list);
    list = nullptr;
  }
}

void TWin32BitBtnPeer::Command(HWND, WORD code) {
  if (code == BN_CLICKED) Backend().Deliver([this] { Button().Press(); });
}

void TWin32BitBtnPeer::SyncEnabled() {
  // The picture first: the greyed button is painted once, greyed.
  ShowPicture();
  TWin32Peer::SyncEnabled();
}

void TWin32BitBtnPeer::ShowKind() {
  // The lists shown so far go once the button shows another.
  HIMAGELIST old[2] = {FPictures[0], FPictures[1]};
  FPictures[0] = FPictures[1] = nullptr;
  ShowPicture();
  for (HIMAGELIST list : old)
    if (list) ImageList_Destroy(list);
}

void TWin32BitBtnPeer::ShowPicture() {
  const bool greyed = !Button().Enabled();
  HIMAGELIST& picture = FPictures[greyed];
  if (!picture) picture = StockPicture(Button().Kind(), greyed, Dpi());
  BUTTON_IMAGELIST shown{};
  shown.himl = picture;
  shown.margin = RECT{Scaled(4), 0, 0, 0};
  shown.uAlign = BUTTON_IMAGELIST_ALIGN_LEFT;
  SendMessageW(Handle(), BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&shown));
}

void TWin32BitBtnPeer::DpiChanged() {
  TWin32Peer::DpiChanged();
  ShowKind();
}

void TWin32BitBtnPeer::ShowDefaultFrame() {
  SendMessageW(Handle(), BM_SETSTYLE, Button().DefaultFrame() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

}  // namespace vcl::win32
