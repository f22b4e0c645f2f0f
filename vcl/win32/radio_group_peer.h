#pragma once

#include <vector>

#include "vcl/radio_group.h"
#include "vcl/win32/peer.h"

namespace vcl::win32 {

// A group box with one automatic radio button per item, in one column.
// Only the checked item is a tab stop; the arrow keys move among the items
// through the dialog navigation, which checks the item it moves to.
class TWin32RadioGroupPeer : public TPeerOf<TWin32Peer> {
 public:
  TWin32RadioGroupPeer(TWin32Backend& backend, TRadioGroup& control);
  ~TWin32RadioGroupPeer() override;

  HWND FocusTarget() const override;
  void Command(HWND from, WORD code) override;
  const std::vector<HWND>& Items() const { return FItems; }

 protected:
  void SyncItems() override { RebuildItems(); }
  void SyncItemIndex() override { ShowItemIndex(); }
  void SyncEnabled() override;
  void SyncBounds() override;
  void SyncTabStop() override;
  void ApplyFont(HFONT font) override;

 private:
  TRadioGroup& Group() const { return static_cast<TRadioGroup&>(Control()); }
  void RebuildItems();
  void PlaceItems();
  void ShowItemIndex();

  std::vector<HWND> FItems;  // children of the group box, destroyed with it
};

}  // namespace vcl::win32
