#pragma once

#include <QList>

#include "vcl/qt/peer.h"
#include "vcl/radio_group.h"

class QRadioButton;

namespace vcl::qt {

// A group box with one radio button an item, in one column.
class TQtRadioGroupPeer : public TPeerOf<TQtPeer> {
 public:
  TQtRadioGroupPeer(TQtBackend& backend, TRadioGroup& control);

  QList<QWidget*> FocusWidgets() const override;
  QWidget* FocusTarget() const override;
  const QList<QRadioButton*>& Buttons() const { return FButtons; }

 protected:
  // The items follow the box's size and its caption's height.
  void SyncBounds() override;
  void SyncFont() override;
  void SyncText() override;
  void SyncItems() override { RebuildItems(); }
  void SyncItemIndex() override { ShowItemIndex(); }

 private:
  TRadioGroup& Group() const { return static_cast<TRadioGroup&>(Control()); }
  void RebuildItems();
  void PlaceItems();
  void ShowItemIndex();

  QList<QRadioButton*> FButtons;  // children of the group box
};

}  // namespace vcl::qt
