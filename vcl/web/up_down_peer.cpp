#include "vcl/web/up_down_peer.h"

#include "vcl/web/accessibility.h"
#include "vcl/web/backend.h"

namespace vcl::web {

TWebUpDownPeer::TWebUpDownPeer(TWebBackend& backend, TUpDown& control)
    : TWebPeerOf(backend, control, CreateIn(backend, control, "div", "vcl-updown")),
      FUp(CreateElement("div", "vcl-arrow vcl-up")),
      FDown(CreateElement("div", "vcl-arrow vcl-down")) {
  val spin = Element();
  SetAttribute(spin, "role", "spinbutton");
  for (val* arrow : {&FUp, &FDown}) {
    // The arrows are the spin button's own parts, not controls of their own.
    SetAttribute(*arrow, "aria-hidden", "true");
    spin.call<void>("appendChild", *arrow);
  }
  Listen(FUp, "mousedown", [this](val event) { Hold(btNext, event); });
  Listen(FDown, "mousedown", [this](val event) { Hold(btPrev, event); });
  for (val* arrow : {&FUp, &FDown}) {
    Listen(*arrow, "mouseup", [this](val) { Release(); });
    Listen(*arrow, "mouseleave", [this](val) { Release(); });
  }
  SyncAll();
  Sync(TChange::Position);
}

TWebUpDownPeer::~TWebUpDownPeer() { Release(); }

std::int16_t TWebUpDownPeer::Position() const {
  val now = Element().call<val>("getAttribute", std::string("aria-valuenow"));
  return now.isString() ? static_cast<std::int16_t>(std::stoi(now.as<std::string>())) : UpDown().StoredPosition();
}

void TWebUpDownPeer::Hold(TUDBtnType button, val event) {
  if (event["button"].as<int>() != 0) return;
  // A click on an arrow leaves the focus where it is.
  event.call<void>("preventDefault");
  Release();
  FHeldButton = button;
  FShownPressed = button == btNext ? &FUp : &FDown;
  (*FShownPressed)["classList"].call<void>("add", std::string("vcl-pressed"));
  Backend().ArrowHeld(this);
  FTimer = std::make_unique<TTimer>(Backend().RepeatDelay(), [this] { Repeat(); });
  Press(button);
}

void TWebUpDownPeer::Repeat() {
  FTimer = std::make_unique<TTimer>(Backend().RepeatInterval(), [this] { Repeat(); });
  Press(FHeldButton);
}

void TWebUpDownPeer::Press(TUDBtnType button) {
  (button == btNext ? FUp : FDown)
      .call<bool>("dispatchEvent", val::global("Event").new_(std::string("vcl-press")));
  // Last: the step's handler may end the arrows' life.
  Deliver([this, button] { UpDown().ArrowPressed(button); });
}

void TWebUpDownPeer::Release() {
  FTimer.reset();
  if (FShownPressed) (*FShownPressed)["classList"].call<void>("remove", std::string("vcl-pressed"));
  FShownPressed = nullptr;
  if (Backend().HeldArrow() == this) Backend().ArrowHeld(nullptr);
}

void TWebUpDownPeer::SyncTabStop() {
  // No platform state of its own keeps a greyed spin button out of reach.
  Element().set("tabIndex", UpDown().Enabled() ? TabIndex() : -1);
}

void TWebUpDownPeer::Sync(TChange what) {
  switch (what) {
    case TChange::Position:
      // Its own attribute first: the core reads the live position from it.
      SetElementAttribute("aria-valuenow", std::to_string(UpDown().StoredPosition()));
      ApplyAccessibleInfo(*this);
      break;
    case TChange::Range:
    case TChange::FocusControl:
      ApplyAccessibleInfo(*this);
      break;
    case TChange::Enabled:
      TWebPeerOf::Sync(what);
      SyncTabStop();
      ApplyAccessibleInfo(*this);
      if (!UpDown().Enabled()) Release();
      break;
    default:
      TWebPeerOf::Sync(what);
  }
}

}  // namespace vcl::web
