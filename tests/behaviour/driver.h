#pragma once

#include <functional>
#include <memory>
#include <string>

#include "vcl/types.h"

class TForm1;
namespace vcl {
class TApplication;
}

// What a person does to the cipher window, and what they see of it, on one
// backend. Each backend's driver produces real input for its platform (the
// toolkit's input events, or the window messages real input produces) and
// reads the live controls back, never the component objects. Controls are
// named as in the layout ("Edit1", "UpDown2", "BitBtn3", "Form1").
//
// An action returns once the platform has handled the input it made, as far
// as the driver can tell; reads may still lag on an asynchronous platform,
// so the suite waits for what it expects (see WaitUntil).
class TDriver {
 public:
  struct TRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const TRect&) const = default;
  };

  virtual ~TDriver() = default;

  // Makes a fresh application object with the cipher window as its main
  // form, the way the program's entry does, and shows it; returns once the
  // window is shown and active. Any earlier window is freed first.
  virtual void Open() = 0;
  // The window's objects, for the suite to count the events its handlers
  // receive. Only the driver's input may change their state.
  virtual TForm1& Form() = 0;
  virtual vcl::TApplication& Application() = 0;

  // A left click at the middle of a control.
  virtual void Click(const std::string& control) = 0;
  // A left click on item `index` of a radio group.
  virtual void ClickItem(const std::string& radioGroup, int index) = 0;
  // A left click on an up-down's up or down arrow.
  virtual void ClickArrow(const std::string& upDown, bool up) = 0;
  // Presses an arrow and keeps it down until the platform has repeated the
  // press `repeats` times after the first, then lets go. Tests shorten the
  // repeat timing, so this takes a few tens of milliseconds.
  virtual void HoldArrow(const std::string& upDown, bool up, int repeats) = 0;
  // A key, with modifiers, to whatever has the keyboard focus.
  virtual void Key(vcl::TKey key, vcl::TShiftState shift = 0) = 0;
  // The window manager's close request (the close box, Alt+F4).
  virtual void RequestClose() = 0;

  // What a control shows: an edit's text, a caption (labels, static texts,
  // buttons, group boxes), the window's title for "Form1".
  virtual std::string Text(const std::string& control) = 0;
  virtual bool Enabled(const std::string& control) = 0;
  // Whether a button shows the default frame, the look of the button that
  // Enter presses, as the platform draws it.
  virtual bool DefaultFrame(const std::string& button) = 0;
  // The checked item of a radio group, or -1.
  virtual int CheckedItem(const std::string& radioGroup) = 0;
  // The control with the keyboard focus: its name (the radio group's for
  // any of its items), "" when the window itself has it, "?" for anything
  // else.
  virtual std::string Focused() = 0;
  virtual bool WindowShown() = 0;
  // Where a control is shown, within its parent's client area; for "Form1"
  // the outer frame on the screen.
  virtual TRect Bounds(const std::string& control) = 0;
  // How many of the screen's pixels one designed pixel (at 96 DPI) takes
  // where the window is, as the platform tells it (its DPI / 96), not as
  // the program chose: layout checks scale the designed numbers by it.
  virtual double Scale() { return 1.0; }

  // Lets the platform handle what is pending, for at most `ms`.
  virtual void Pump(int ms) = 0;

  // Batches, for a driver whose every action is a round trip to the
  // platform: actions given between BeginBatch and EndBatch may be held
  // back and performed together at EndBatch, each still real input, with
  // what the window showed right after each one recorded. ShowRecorded(k)
  // makes the reads answer from the record after the batch's action k, -1
  // from the live window again. A driver that acts at once takes batches of
  // one, and its reads are always live.
  virtual int BatchSize() const { return 1; }
  virtual void BeginBatch() {}
  virtual void EndBatch() {}
  virtual void ShowRecorded(int /*action*/) {}

  // Polls `condition`, pumping in between, until it holds or `timeoutMs`
  // pass. True if it held.
  bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);
};

// Made by the backend's driver, linked beside the suite.
std::unique_ptr<TDriver> MakeDriver();
