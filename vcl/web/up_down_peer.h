#pragma once

#include <memory>

#include "vcl/up_down.h"
#include "vcl/web/peer.h"

namespace vcl::web {

// A free-standing pair of arrows: the page's spin button, whose value is
// read as the letter (or number) its display box shows. An arrow steps on
// the press itself and, held, repeats single steps; each press, first or
// repeated, is announced by a "vcl-press" event on the arrow after its
// step, as a toolkit's button says it was pressed. A mouse, a finger and a
// pen press alike (Pointer Events): the arrow captures the pointer and
// holds until that pointer lets go, is cancelled or moves off it.
class TWebUpDownPeer : public TPeerOf<TWebPeer, TUpDownPeer> {
 public:
  TWebUpDownPeer(TWebBackend& backend, TUpDown& control);
  ~TWebUpDownPeer() override;

  // The live position, as the spin button holds it.
  std::int16_t Position() const override;
  // Lets go of a held arrow: its repeat stops, and the pointer's capture
  // is let go of too unless `releaseCapture` says the browser does that.
  void Release(bool releaseCapture = true);

 protected:
  void SyncPosition() override;
  void SyncRange() override { AccessibilityChanged(); }
  void SyncFocusControl() override { AccessibilityChanged(); }
  void SyncEnabled() override;
  void SyncTabStop() override;

 private:
  TUpDown& UpDown() const { return static_cast<TUpDown&>(Control()); }
  val Arrow(TUDBtnType button) const { return button == btNext ? FUp : FDown; }
  void Hold(TUDBtnType button, const val& event);
  // The rest of a press that goes on: the capture, the look, the repeat.
  void KeepHeld(TUDBtnType button);
  // The held pointer moved, or let go.
  void Moved(const val& event);
  void LetGo(TUDBtnType button, const val& event);
  void Press(TUDBtnType button);
  void Repeat();

  val FUp;
  val FDown;
  val FPressEvent;  // "vcl-press"
  TUDBtnType FHeldButton = btNext;
  int FPointer = -1;  // the pointer holding an arrow, or -1
  // The arrow that shows itself pressed, if one does: a press and a
  // release then touch that arrow's classes alone.
  val* FShownPressed = nullptr;
  std::unique_ptr<TTimer> FTimer;
  std::unique_ptr<TListener> FMoves;  // the held arrow's pointer moves
  // The position the spin button shows.
  std::int16_t FShownPosition;
};

}  // namespace vcl::web
