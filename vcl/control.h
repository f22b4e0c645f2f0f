#pragma once

#include <memory>
#include <string>

#include "vcl/accessible_info.h"
#include "vcl/component.h"
#include "vcl/control_peer.h"
#include "vcl/font.h"

namespace vcl {

class TPeerFactory;
class TWinControl;

// A component with a place on screen. Places are left and top within the
// parent's client area, in pixels.
class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  TWinControl* Parent() const { return FParent; }
  void SetParent(TWinControl* value);
  // The top-level window this control sits on (a form), or nullptr.
  TWinControl* ParentWindow() const;

  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int value) { SetBounds(value, FTop, FWidth, FHeight); }
  void SetTop(int value) { SetBounds(FLeft, value, FWidth, FHeight); }
  void SetWidth(int value) { SetBounds(FLeft, FTop, value, FHeight); }
  void SetHeight(int value) { SetBounds(FLeft, FTop, FWidth, value); }
  virtual void SetBounds(int left, int top, int width, int height);

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  // Enabled and visible, and so are all its parents: only then does the
  // user's input reach it.
  bool CanReceiveInput() const;
  // Visible, and so are all its parents.
  bool VisibleWithParents() const;

  // Caption and Text are one string; a class publishes the name that fits it.
  const std::string& Caption() const { return FText; }
  void SetCaption(const std::string& value) { SetText(value); }
  const std::string& Text() const { return FText; }
  void SetText(const std::string& value);

  TFont& Font() { return FFont; }
  const TFont& Font() const { return FFont; }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool value);
  TColor Color() const { return FColor; }
  void SetColor(TColor value);

  // For captions: the control the caption names, to which assistive
  // technology attaches its text.
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* value);

  // Labels and static texts fit their size to their text.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value) { FAutoSize = value; }
  // For the peer: the size the text needs, taken without a round trip.
  void AdjustedSize(int width, int height);

  TNotifyEvent OnClick;
  // Runs OnClick; what a user's click on the control leads to.
  virtual void Click();

  // What assistive technology is told of this control, as the control
  // alone knows it; AccessibleInfo (vcl/accessibility.h) adds what every
  // control shares. A caption's role is Label. By default a control is
  // named by its own caption, without its "&" marks.
  virtual TAccessibleRole AccessibleRole() const { return TAccessibleRole::Panel; }
  virtual void DescribeAccessible(TAccessibleInfo& info) const;
  // The caption on the same window whose FocusControl this is, or nullptr.
  const TControl* NamingCaption() const;
  // For a control named not by its own caption but by NamingCaption's.
  void DescribeByCaption(TAccessibleInfo& info) const;

  TControlPeer* Peer() const { return FPeer.get(); }
  // The backend that made the peer, while there is one.
  TPeerFactory* PeerBackend() const { return FPeerBackend; }
  bool HandleAllocated() const { return FPeer != nullptr; }
  // Creates the toolkit's side of this control (and of its children).
  virtual void CreateHandle(TPeerFactory& backend);
  virtual void DestroyHandle();

 protected:
  void Changed(TChange what);
  void Notification(TComponent* component) override;
  virtual std::unique_ptr<TControlPeer> MakePeer(TPeerFactory& backend) = 0;

  std::unique_ptr<TControlPeer> FPeer;

 private:
  TPeerFactory* FPeerBackend = nullptr;
  friend class TWinControl;
  void FontChanged();
  // The parent's font has changed; follow it if this control uses it.
  void ParentFontChanged();

  TWinControl* FParent = nullptr;
  TWinControl* FFocusControl = nullptr;
  int FLeft = 0;
  int FTop = 0;
  int FWidth = 0;
  int FHeight = 0;
  bool FEnabled = true;
  bool FVisible = true;
  bool FAutoSize = false;
  std::string FText;
  TFont FFont;
  bool FParentFont = true;
  bool FFollowingParent = false;
  TColor FColor = clBtnFace;
};

}  // namespace vcl
