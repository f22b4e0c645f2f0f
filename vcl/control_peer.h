#pragma once

#include <cstdint>

namespace vcl {

// What changed on a control, so that its peer can follow.
enum class TChange {
  FocusControl, Bounds, Text, Enabled, Visible, Font, Color, Position, Range, ItemIndex, Items, Kind, Default,
  TabStop,
  // On a form: the control that should have the keyboard focus changed.
  ActiveControl,
};

// The toolkit's side of one control. Each backend implements these; the
// component classes only ever talk to them through this interface.
class TControlPeer {
 public:
  virtual ~TControlPeer() = default;
  virtual void Changed(TChange what) = 0;
};

class TUpDownPeer : public TControlPeer {
 public:
  // The live position, read from the toolkit's control.
  virtual std::int16_t Position() const = 0;
};

class TFormPeer : public TControlPeer {
 public:
  virtual void Show(bool maximized, bool minimized) = 0;
  virtual void Hide() = 0;
  virtual bool Visible() const = 0;
  // Once every control has its peer (again, after one was re-created):
  // lays down the tab order and links captions to the controls they name.
  virtual void ChildrenCreated() = 0;
};

}  // namespace vcl
