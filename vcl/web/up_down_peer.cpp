#include "vcl/web/up_down_peer.h"

#include "vcl/web/backend.h"

namespace vcl::web {

TWebUpDownPeer::TWebUpDownPeer(TWebBackend& backend, TUpDown& control)
    : TPeerOf(backend, control, CreateIn(backend, control, "div", "vcl-updown")),
      FUp(CreateElement("div", "vcl-arrow vcl-up")),
      FDown(CreateElement("div", "vcl-arrow vcl-down")),
      // One event for every press: an event whose dispatch has ended can
      // be dispatched again, and a press then makes none.
      FPressEvent(val::global("Event").new_(val("vcl-press"))),
      FShownPosition(control.StoredPosition()) {
  val spin = Element();
  SetAttribute(spin, "role", "spinbutton");
  for (val* arrow : {&FUp, &FDown}) {
    // The arrows are the spin button's own parts, not controls of their own.
    SetAttribute(*arrow, "aria-hidden", "true");
    spin.call<void>("appendChild", *arrow);
  }
  for (TUDBtnType button : {btNext, btPrev}) {
    val arrow = Arrow(button);
    Listen(arrow, "pointerdown", [this, button](const val& event) { Hold(button, event); });
    for (const char* type : {"pointerup", "pointercancel", "lostpointercapture"})
      Listen(arrow, type, [this, button](const val& event) { LetGo(button, event); });
    // What a press brings after it: a mouse's own press would move the
    // focus, a long press of a finger would open a menu.
    for (const char* type : {"mousedown", "contextmenu"})
      Listen(arrow, type, [](const val& event) { event.call<void>("preventDefault"); });
  }
  SyncAll();
  Sync(TChange::Position);
}

TWebUpDownPeer::~TWebUpDownPeer() { Release(); }

std::int16_t TWebUpDownPeer::Position() const {
  // Nothing but this peer writes the spin button's value: it is the one
  // kept here, read without a call into the page.
  return FShownPosition;
}

void TWebUpDownPeer::Hold(TUDBtnType button, const val& event) {
  const TPointerFacts facts = PointerFacts(event);
  // A mouse's main button, a finger, a pen's tip.
  if (facts.Button != 0) return;
  Release();
  const int pointer = facts.Id;
  FHeldButton = button;
  FPointer = pointer;
  TWebBackend& backend = Backend();
  backend.ArrowHeld(this);
  // The step before anything else the press does, so that the letter
  // changes as early in the press as it can.
  Press(button);
  // A press on an arrow leaves the focus where it is, and starts no
  // selection or scrolling.
  event.call<void>("preventDefault");
  // The step's handler may have ended the arrows' life, or let go of them
  // (an error box): then nothing is left to hold.
  if (backend.HeldArrow() == this && FPointer == pointer) KeepHeld(button);
}

// (Apart from the press, so that the press holds no values of its own to
// clean up, and its calls up to the step go straight through.)
void TWebUpDownPeer::KeepHeld(TUDBtnType button) {
  FShownPressed = button == btNext ? &FUp : &FDown;
  // Held until this pointer lets go, wherever it is let go.
  FShownPressed->call<void>("setPointerCapture", FPointer);
  // Moves matter only while an arrow is held: a mouse passing over the
  // arrows does not call into the program.
  FMoves = std::make_unique<TListener>(*FShownPressed, "pointermove", [this](const val& moved) { Moved(moved); });
  (*FShownPressed)["classList"].call<void>("add", std::string("vcl-pressed"));
  FTimer = std::make_unique<TTimer>(Backend().RepeatDelay(), [this] { Repeat(); });
}

void TWebUpDownPeer::Moved(const val& event) {
  if (FPointer < 0 || PointerFacts(event).Id != FPointer) return;
  // Moved off the arrow (or its target, where that is larger), the press
  // ends, as a toolkit's arrow lets go of a mouse dragged off it.
  val at = Document().call<val>("elementFromPoint", event["clientX"], event["clientY"]);
  if (at.isNull() || !Arrow(FHeldButton).call<bool>("contains", at)) Release();
}

void TWebUpDownPeer::LetGo(TUDBtnType button, const val& event) {
  // (The capture an arrow loses to a new press is not the new press's.)
  // The browser itself lets go of the capture after a pointer's release or
  // cancel, and has already when it says the capture is lost.
  if (button == FHeldButton && PointerFacts(event).Id == FPointer) Release(false);
}

void TWebUpDownPeer::Repeat() {
  FTimer = std::make_unique<TTimer>(Backend().RepeatInterval(), [this] { Repeat(); });
  Press(FHeldButton);
}

void TWebUpDownPeer::Press(TUDBtnType button) {
  // Kept here: the step's handler may end the arrows' life.
  val arrow = Arrow(button);
  val announcement = FPressEvent;
  Deliver([this, button] { UpDown().ArrowPressed(button); });
  arrow.call<void>("dispatchEvent", announcement);
}

void TWebUpDownPeer::Release(bool releaseCapture) {
  FTimer.reset();
  FMoves.reset();
  if (FPointer >= 0) {
    val arrow = Arrow(FHeldButton);
    if (releaseCapture && arrow.call<bool>("hasPointerCapture", FPointer))
      arrow.call<void>("releasePointerCapture", FPointer);
    FPointer = -1;
  }
  if (FShownPressed) (*FShownPressed)["classList"].call<void>("remove", std::string("vcl-pressed"));
  FShownPressed = nullptr;
  if (Backend().HeldArrow() == this) Backend().ArrowHeld(nullptr);
}

void TWebUpDownPeer::SyncTabStop() {
  // No platform state of its own keeps a greyed spin button out of reach.
  Element().set("tabIndex", UpDown().Enabled() ? TabIndex() : -1);
}

void TWebUpDownPeer::SyncPosition() {
  FShownPosition = UpDown().StoredPosition();
  AccessibilityChanged();
}

void TWebUpDownPeer::SyncEnabled() {
  TWebPeer::SyncEnabled();
  SyncTabStop();
  AccessibilityChanged();
  if (!UpDown().Enabled()) Release();
}

}  // namespace vcl::web
