#pragma once

#include <cstdint>
#include <algorithm>
#include <functional>

#include <QPointer>
#include <QWidget>

#include "vcl/qt/qt_peer.h"
#include "vcl/up_down.h"

class QToolButton;

namespace vcl::qt {

// A free-standing pair of arrows showing a position. A press reports an
// arrow at once; held down, it reports again on each repeat. What a press
// does is the control's business.
class TUpDownWidget : public QWidget {
  Q_OBJECT

 public:
  explicit TUpDownWidget(QWidget* parent);

  int Position() const { return FPosition; }
  int Minimum() const { return std::min(FMin, FMax); }
  int Maximum() const { return std::max(FMin, FMax); }
  void SetPosition(int value) { FPosition = value; }
  void SetRange(int min, int max);
  // The display box the arrows sit against; assistive technology reads the
  // arrows by its name and text.
  QWidget* DisplayBox() const { return FDisplayBox; }
  void SetDisplayBox(QWidget* box) { FDisplayBox = box; }

  QToolButton* UpButton() const { return FUp; }
  QToolButton* DownButton() const { return FDown; }
  // Lets go of a held arrow, so that it stops repeating.
  void Release();

  // An arrow was pressed, or repeated while held.
  std::function<void(TUDBtnType)> OnArrow;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QToolButton* FUp;
  QToolButton* FDown;
  QPointer<QWidget> FDisplayBox;
  int FPosition = 0;
  int FMin = 0;
  int FMax = 100;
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
