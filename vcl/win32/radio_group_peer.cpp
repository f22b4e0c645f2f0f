/*
 * Shows a radio group as a system group box holding one automatic radio button per item, each
 * created through CreateItem so that it carries this peer. A click on an item reaches the box's
 * window procedure as WM_COMMAND; the hook set in the constructor routes it to Command, which
 * hands the item's index to the core. RebuildItems recreates the buttons from the group's items,
 * places them with RadioItemRects inside the box's client area, checks the button at ItemIndex and
 * moves the tab stop to it.
 */
#include "vcl/win32/radio_group_peer.h"

#include <algorithm>

#include "vcl/accelerator.h"
#include "vcl/win32/backend.h"
#include "vcl/win32/text.h"

namespace vcl::win32 {

TWin32RadioGroupPeer::TWin32RadioGroupPeer(TWin32Backend& backend, TRadioGroup& control)
    : TPeerOf(backend, control,
              CreateChild(backend, control, L"BUTTON", MarkedCaption(control), BS_GROUPBOX | WS_CLIPCHILDREN,
                          WS_EX_CONTROLPARENT)) {
  // The box is of a system class, so its children's notifications reach Command and ControlColor
  // only through this hook.
  RouteChildrenOf(Handle());
  // The items exist before SyncAll, so the font, enablement and bounds it brings over reach them
  // too.
  RebuildItems();
  SyncAll();
}

TWin32RadioGroupPeer::~TWin32RadioGroupPeer() {
  for (HWND item : FItems) DestroyItem(item);
}

HWND TWin32RadioGroupPeer::FocusTarget() const {
  const int index = Group().ItemIndex();
  // An index out of range, such as -1 with nothing checked, falls back to the first item; with no
  // items there is no target.
  if (index >= 0 && index < static_cast<int>(FItems.size())) return FItems[static_cast<std::size_t>(index)];
  return FItems.empty() ? nullptr : FItems.front();
}

void TWin32RadioGroupPeer::Command(HWND from, WORD code) {
  if (code != BN_CLICKED) return;
  const auto it = std::find(FItems.begin(), FItems.end(), from);
  if (it == FItems.end()) return;
  const int index = static_cast<int>(it - FItems.begin());
  // The index is the button's position in FItems: a click on the third button gives 2.
  Backend().Deliver([this, index] { Group().UserSelected(index); });
}

void TWin32RadioGroupPeer::SyncEnabled() {
  TWin32Peer::SyncEnabled();
  for (HWND item : FItems) EnableWindow(item, Control().Enabled());
}

void TWin32RadioGroupPeer::SyncBounds() {
  TWin32Peer::SyncBounds();
  PlaceItems();
}

void TWin32RadioGroupPeer::RebuildItems() {
  // The old buttons have the peer taken off them first, so nothing their destruction sets off
  // finds it through them.
  for (HWND item : FItems) DestroyItem(item);
  FItems.clear();
  bool first = true;
  for (const std::string& text : Group().Items()) {
    // The first item starts the group the arrow keys move in.
    const DWORD style = WS_VISIBLE | BS_AUTORADIOBUTTON | (first ? WS_GROUP : 0);
    FItems.push_back(CreateItem(Handle(), L"BUTTON", Widen(ParseCaption(text).WithMark()), style));
    first = false;
  }
  PlaceItems();
  ShowItemIndex();
}

void TWin32RadioGroupPeer::PlaceItems() {
  if (FItems.empty()) return;
  // Where the core puts them, in the box's size as shown.
  RECT box;
  GetClientRect(Handle(), &box);
  // The line height comes from "Ag" measured in the control's font, so the spacing follows the
  // font and the DPI.
  const std::vector<TRect> rects =
      RadioItemRects(static_cast<int>(box.right), static_cast<int>(box.bottom), static_cast<int>(FItems.size()),
                     TextExtent(L"Ag").cy, static_cast<int>(Dpi()));
  for (std::size_t i = 0; i < FItems.size(); ++i) {
    const TRect& at = rects[i];
    if (PlacedAt(FItems[i]) != at)
      SetWindowPos(FItems[i], nullptr, at.Left, at.Top, at.Width, at.Height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void TWin32RadioGroupPeer::ShowItemIndex() {
  const int index = Group().ItemIndex();
  for (std::size_t i = 0; i < FItems.size(); ++i)
    SendMessageW(FItems[i], BM_SETCHECK, static_cast<int>(i) == index ? BST_CHECKED : BST_UNCHECKED, 0);
  // The tab stop follows the checked button, so it is set again whenever the check moves.
  SyncTabStop();
}

void TWin32RadioGroupPeer::SyncTabStop() {
  // Tab stops at the checked item (or the first, with none checked), as
  // in a dialog; the box itself is no stop.
  HWND target = FocusTarget();
  // With the group's TabStop off, no button is a stop.
  for (HWND item : FItems) SetStyleBit(item, WS_TABSTOP, item == target && Group().TabStop());
}

void TWin32RadioGroupPeer::ApplyFont(HFONT font) {
  TWin32Peer::ApplyFont(font);
  for (HWND item : FItems) SendMessageW(item, WM_SETFONT, reinterpret_cast<WPARAM>(font), IsWindowVisible(item));
}

}  // namespace vcl::win32
