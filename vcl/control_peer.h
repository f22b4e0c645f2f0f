#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

namespace vcl {

class TControl;

// What changed on a control, so that its peer can follow. TPeerBase
// (vcl/peer_base.h) turns each into a call of the hook that follows it, the
// one place that decides so for every backend.
enum class TChange {
  FocusControl,
  Bounds,
  Text,
  Enabled,
  Visible,
  Font,
  Color,
  Position,
  Range,
  ItemIndex,
  Items,
  Kind,
  Default,
  TabStop,
  // On a form: the control that should have the keyboard focus changed.
  ActiveControl,
  // On a button: whether it carries the default frame changed.
  DefaultFrame,
};

// What a new peer brings over from its control once its toolkit object
// exists, in this order: the font before the text it measures, the text
// before the size it fits.
inline constexpr TChange kInitialChanges[] = {TChange::Font,   TChange::Color,   TChange::Text,   TChange::Enabled,
                                              TChange::Bounds, TChange::Visible, TChange::TabStop};

// The toolkit's side of one control; the component classes only ever talk
// to it through this interface (or one below, for what a control asks its
// widget). A backend's peers are TPeerOf<its base peer, interface>, whose
// Changed is TPeerBase's dispatch.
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
  // Has assistive technology say `text` politely, without moving the focus.
  virtual void Announce(const std::string& text) = 0;
};

// Makes the peers of controls: each backend registers one maker per control
// class, in its constructor; the headless backend has one maker for every
// class that needs no peer interface of its own (RegisterFallback).
class TPeerFactory {
 public:
  virtual ~TPeerFactory() = default;

  // A peer for `control`, by the class that asks (a control's MakePeer
  // passes itself as its own class). Throws std::logic_error, naming the
  // class, if the backend has no peer for it and no fallback.
  template <class C>
  std::unique_ptr<TControlPeer> CreatePeerFor(C& control) {
    return Create(typeid(C), control);
  }

 protected:
  template <class C, class TMake>
  void RegisterPeer(TMake make) {
    FMakers[typeid(C)] = [make](TControl& c) -> std::unique_ptr<TControlPeer> { return make(static_cast<C&>(c)); };
  }
  // The maker for every class that has none of its own.
  void RegisterFallback(std::function<std::unique_ptr<TControlPeer>(TControl&)> make) { FFallback = std::move(make); }

 private:
  std::unique_ptr<TControlPeer> Create(std::type_index type, TControl& control);
  std::map<std::type_index, std::function<std::unique_ptr<TControlPeer>(TControl&)>> FMakers;
  std::function<std::unique_ptr<TControlPeer>(TControl&)> FFallback;
};

}  // namespace vcl
