#pragma once

#include <vector>

#include "vcl/radio_group.h"
#include "vcl/web/peer.h"

namespace vcl::web {

// A captioned group of the page's own radio buttons, one column: the
// browser's arrow keys move the choice, Tab stops once, at the checked item.
class TWebRadioGroupPeer : public TPeerOf<TWebPeer> {
 public:
  TWebRadioGroupPeer(TWebBackend& backend, TRadioGroup& control);

  val FocusTarget() const override;

 protected:
  void SyncText() override;
  void SyncTabStop() override;
  void SyncItems() override;
  void SyncItemIndex() override;
  void SyncBounds() override;

 private:
  TRadioGroup& Group() const { return static_cast<TRadioGroup&>(Control()); }
  void Layout();

  val FLegend;
  std::vector<val> FInputs;
  std::vector<val> FItems;  // the labels holding each input and its text
};

}  // namespace vcl::web
