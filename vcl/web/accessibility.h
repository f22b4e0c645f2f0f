#pragma once

#include <memory>
#include <string>

#include "vcl/web/dom.h"
#include "vcl/web/peer.h"

namespace vcl::web {

// Lays what the core tells assistive technology of `peer`'s control
// (AccessibleInfo) onto its element's ARIA: an arrow pair's value, range,
// value text and the caption that names it, a button's shortcut, the box a
// caption names. Roles are the elements' own, set when they are made.
void ApplyAccessibleInfo(const TWebPeer& peer);
// The same for every control below `parent` that has a peer: a caption and
// the boxes and arrows it names may have their peers made in any order, or
// change their link later.
void ApplyAccessibleInfoBelow(const TWinControl& parent);

// A polite live region, seen by assistive technology and by nobody else:
// what it is told is read out without moving the focus.
class TLiveRegion {
 public:
  // Made inside `parent`.
  explicit TLiveRegion(val parent);
  ~TLiveRegion();
  TLiveRegion(const TLiveRegion&) = delete;
  TLiveRegion& operator=(const TLiveRegion&) = delete;

  void Announce(const std::string& text);

 private:
  val FElement;
  std::unique_ptr<TTimer> FFill;
};

}  // namespace vcl::web
