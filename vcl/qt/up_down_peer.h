#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>

#include <QPointer>
#include <QWidget>

#include "vcl/accessibility.h"
#include "vcl/qt/peer.h"
#include "vcl/up_down.h"

class QFocusFrame;
class QToolButton;

namespace vcl::qt {

// A free-standing pair of arrows showing a position. A press reports an
// arrow at once; held down, it reports again on each repeat. What a press
// does is the control's business.
class TUpDownWidget : public QWidget {
  Q_OBJECT

 public:
  explicit TUpDownWidget(QWidget* parent);
  ~TUpDownWidget() override;

  int Position() const { return FPosition; }
  int Minimum() const { return std::min(FMin, FMax); }
  int Maximum() const { return std::max(FMin, FMax); }
  void SetPosition(int value) { FPosition = value; }
  void SetRange(int min, int max);
  // What assistive technology is told of the arrows (the core's contract).
  std::function<TAccessibleInfo()> Describe;

  QToolButton* UpButton() const { return FUp; }
  QToolButton* DownButton() const { return FDown; }
  // Lets go of a held arrow, so that it stops repeating.
  void Release();

  // An arrow was pressed, or repeated while held, or assistive technology
  // asked for one step.
  std::function<void(TUDBtnType)> OnArrow;
  // Assistive technology asked for a position; false if it was refused.
  std::function<bool(int)> OnValueRequested;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QToolButton* FUp;
  QToolButton* FDown;
  // Shown around the arrows while they have the keyboard focus; a sibling,
  // owned by the parent widget, since it lies outside the arrows.
  QPointer<QFocusFrame> FFocusFrame;
  int FPosition = 0;
  int FMin = 0;
  int FMax = 100;
};

class TQtUpDownPeer : public TPeerOf<TQtPeer, TUpDownPeer> {
 public:
  TQtUpDownPeer(TQtBackend& backend, TUpDown& control);
  std::int16_t Position() const override;

 protected:
  void SyncRange() override;
  void SyncPosition() override;

 private:
  TUpDown& UpDown() const { return static_cast<TUpDown&>(Control()); }
  TUpDownWidget* Arrows() const { return static_cast<TUpDownWidget*>(Widget()); }
};

}  // namespace vcl::qt
