#pragma once

#include <cstdint>
#include <algorithm>
#include <functional>

#include <QWidget>

#include "vcl/qt/qt_peer.h"
#include "vcl/up_down.h"

class QToolButton;

namespace vcl::qt {

// A free-standing pair of arrows holding a position. A press steps once at
// once; held down, it repeats single steps. The up arrow raises the
// position. With the focus, the Up and Down keys step too.
class TUpDownWidget : public QWidget {
  Q_OBJECT

 public:
  explicit TUpDownWidget(QWidget* parent);

  int Position() const { return FPosition; }
  int Minimum() const { return std::min(FMin, FMax); }
  int Maximum() const { return std::max(FMin, FMax); }
  // The display box this free-standing up-down sits against, if any: the one
  // in the same parent whose right edge meets its left edge. Assistive
  // technology reads the up-down by that box's name and text.
  QWidget* Neighbour() const;
  void SetPosition(int value) { FPosition = value; }
  void SetRange(int min, int max);
  void SetWrap(bool value) { FWrap = value; }
  void SetIncrement(int value) { FIncrement = value; }

  QToolButton* UpButton() const { return FUp; }
  QToolButton* DownButton() const { return FDown; }

  // After each step that changed the position.
  std::function<void(TUDBtnType)> OnStep;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Step(TUDBtnType button);

  QToolButton* FUp;
  QToolButton* FDown;
  int FPosition = 0;
  int FMin = 0;
  int FMax = 100;
  int FIncrement = 1;
  bool FWrap = false;
};

class TQtUpDownPeer : public TQtPeerOf<TUpDownPeer> {
 public:
  TQtUpDownPeer(TQtBackend& backend, TUpDown& control);
  std::int16_t Position() const override;

 protected:
  void Sync(TChange what) override;

 private:
  TUpDown& UpDown() const { return static_cast<TUpDown&>(Control()); }
  TUpDownWidget* Arrows() const { return static_cast<TUpDownWidget*>(Widget()); }
};

}  // namespace vcl::qt
