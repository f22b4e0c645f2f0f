#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/backend.h"
#include "vcl/web/dom.h"

namespace vcl::web {

class TWebPeer;
class TWebUpDownPeer;

// The DOM backend: each form is a window-like frame on the page, each
// control a DOM element inside it. The page's event loop is the browser's.
class TWebBackend : public TBackend {
 public:
  TWebBackend();
  ~TWebBackend() override;

  std::optional<std::string> Resource(std::string_view name) const override;
  // The address of the program's script: its file name gives the title.
  std::string ExecutablePath() const override;
  // A page has no launch show state: the window opens as designed.
  TShowState LaunchShowState() const override { return TShowState::Normal; }
  // Hands the page back to the browser, whose event loop runs the handlers;
  // the program's stack is dropped, its objects live on.
  void RunLoop() override;
  // Ends the program once the current handler has run to its end.
  void Quit() override;
  // The page's own modal dialog; `closed` runs on its "close" event.
  void ShowError(const std::string& title, const std::string& message, std::function<void()> closed) override;
  void ReleaseInput() override;

  // The page element the forms go into.
  val Desktop() const { return FDesktop; }
  // How long an arrow held down waits before it repeats, and between repeats.
  int RepeatDelay() const { return FRepeatDelay; }
  int RepeatInterval() const { return FRepeatInterval; }
  void SetArrowRepeat(int delayMs, int intervalMs);
  // The arrow pair whose arrow is held down, if any.
  void ArrowHeld(TWebUpDownPeer* peer) { FHeld = peer; }
  TWebUpDownPeer* HeldArrow() const { return FHeld; }

  // Runs a user's input through Deliver. What the input changes in the
  // accessibility attributes goes to the page once, when the input has
  // been handled: a step changes an arrow pair's position and then its
  // box's letter, and assistive technology reads the page between tasks
  // only, so one write of the attributes says the same, and the letter,
  // which the user is looking at, changes first.
  void DeliverInput(const std::function<void()>& action);
  // The accessibility attributes of `peer` are due: written now, or when
  // the input being handled has been.
  void AccessibilityChanged(const TWebPeer& peer);
  // `peer` is going: nothing is written for it any more.
  void PeerGone(const TWebPeer& peer);

 private:
  // One maker for the peer class P of the control class C.
  template <class P, class C>
  void Register();

  struct TErrorBox {
    val Dialog;
    std::unique_ptr<TListener> Closed;
    std::unique_ptr<TListener> MouseDown;
  };

  val FDesktop;
  bool FOwnDesktop = false;
  bool FLoopRunning = false;
  bool FEnding = false;
  int FRepeatDelay = 400;
  int FRepeatInterval = 60;
  TWebUpDownPeer* FHeld = nullptr;
  int FInputDepth = 0;  // inputs being handled, one inside another
  std::vector<const TWebPeer*> FAccessibilityDue;
  std::vector<TErrorBox> FErrorBoxes;
  int FErrorBoxesShown = 0;  // numbers each box's ids
};

}  // namespace vcl::web
