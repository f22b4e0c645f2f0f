#pragma once

#include "vcl/up_down.h"
#include "vcl/win32/peer.h"

namespace vcl::win32 {

// The up-down common control, free-standing (no buddy). Each press of an
// arrow, and each repeat while one is held, goes to the control as the
// arrow it is; the native control never changes its own position, the
// control sets it.
class TWin32UpDownPeer : public TPeerOf<TWin32Peer, TUpDownPeer> {
 public:
  TWin32UpDownPeer(TWin32Backend& backend, TUpDown& control);
  // Read from the live control.
  std::int16_t Position() const override;
  bool Notify(const NMHDR& header, LRESULT& result) override;
  // Whether the control has the keyboard focus, as its focus messages say.
  bool Focused() const { return FFocused; }
  void SetFocused(bool focused) { FFocused = focused; }

 protected:
  void SyncRange() override;
  void SyncPosition() override;
  void SyncText() override {}

 private:
  TUpDown& UpDown() const { return static_cast<TUpDown&>(Control()); }

  bool FFocused = false;
};

}  // namespace vcl::win32
