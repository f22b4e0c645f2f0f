#include "vcl/web/up_down_peer.h"

#include <algorithm>

#include "vcl/edit.h"
#include "vcl/web/web_backend.h"

namespace vcl::web {

TWebUpDownPeer::TWebUpDownPeer(TWebBackend& backend, TUpDown& control)
    : TWebPeerOf(backend, control, CreateElement("div", "vcl-updown")),
      FUp(CreateElement("div", "vcl-arrow vcl-up")),
      FDown(CreateElement("div", "vcl-arrow vcl-down")) {
  val spin = Element();
  SetAttribute(spin, "role", "spinbutton");
  spin.set("tabIndex", 0);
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
  Sync(TChange::Range);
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
  (button == btNext ? FUp : FDown)["classList"].call<void>("add", std::string("vcl-pressed"));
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
  for (val* arrow : {&FUp, &FDown}) (*arrow)["classList"].call<void>("remove", std::string("vcl-pressed"));
  if (Backend().HeldArrow() == this) Backend().ArrowHeld(nullptr);
}

void TWebUpDownPeer::SyncValueText() {
  // The value is read as its display box shows it, and named as that box is.
  val spin = Element();
  TEdit* box = UpDown().DisplayBox();
  if (box && !box->Text().empty())
    SetAttribute(spin, "aria-valuetext", box->Text());
  else
    RemoveAttribute(spin, "aria-valuetext");
  val labels = box ? Document().call<val>("querySelectorAll", "label[for=\"" + ElementId(*box) + "\"]") : val::null();
  std::string ids;
  for (int i = 0, n = labels.isNull() ? 0 : labels["length"].as<int>(); i < n; ++i)
    ids += (ids.empty() ? "" : " ") + labels[i]["id"].as<std::string>();
  if (!ids.empty())
    SetAttribute(spin, "aria-labelledby", ids);
  else
    SetAttribute(spin, "aria-label", UpDown().Name());
}

void TWebUpDownPeer::Sync(TChange what) {
  switch (what) {
    case TChange::Range: {
      const int low = std::min(UpDown().Min(), UpDown().Max());
      const int high = std::max(UpDown().Min(), UpDown().Max());
      SetAttribute(Element(), "aria-valuemin", std::to_string(low));
      SetAttribute(Element(), "aria-valuemax", std::to_string(high));
      break;
    }
    case TChange::Position:
      SetAttribute(Element(), "aria-valuenow", std::to_string(UpDown().StoredPosition()));
      SyncValueText();
      break;
    case TChange::FocusControl:
      SyncValueText();
      break;
    case TChange::Enabled:
      TWebPeerOf::Sync(what);
      SetAttribute(Element(), "aria-disabled", UpDown().Enabled() ? "false" : "true");
      Element().set("tabIndex", UpDown().Enabled() ? 0 : -1);
      if (!UpDown().Enabled()) Release();
      break;
    default:
      TWebPeerOf::Sync(what);
  }
}

}  // namespace vcl::web
