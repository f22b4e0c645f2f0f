#include "vcl/web/accessibility.h"

#include "vcl/accessibility.h"
#include "vcl/win_control.h"

namespace vcl::web {

namespace {

// Long enough for the browser to pass the emptied region on to assistive
// technology before it is filled again.
constexpr int kRefillMs = 100;

void SetOrRemove(const TWebPeer& peer, const char* name, const std::string& value) {
  if (value.empty())
    peer.RemoveElementAttribute(name);
  else
    peer.SetElementAttribute(name, value);
}

// By the caption that names the control where there is one (it follows the
// caption's text), else by the name itself.
void ApplyName(const TWebPeer& peer, const TAccessibleInfo& info) {
  if (info.LabelledBy) {
    peer.SetElementAttribute("aria-labelledby", TWebPeer::ElementId(*info.LabelledBy));
    peer.RemoveElementAttribute("aria-label");
  } else {
    peer.RemoveElementAttribute("aria-labelledby");
    SetOrRemove(peer, "aria-label", info.Name);
  }
}

}  // namespace

void ApplyAccessibleInfo(const TWebPeer& peer) {
  const TControl& control = peer.Control();
  const TAccessibleInfo info = AccessibleInfo(control);
  switch (info.Role) {
    case TAccessibleRole::SpinButton:
      ApplyName(peer, info);
      if (info.Value) peer.SetElementAttribute("aria-valuenow", std::to_string(*info.Value));
      if (info.Minimum) peer.SetElementAttribute("aria-valuemin", std::to_string(*info.Minimum));
      if (info.Maximum) peer.SetElementAttribute("aria-valuemax", std::to_string(*info.Maximum));
      SetOrRemove(peer, "aria-valuetext", info.ValueText);
      peer.SetElementAttribute("aria-disabled", info.Enabled ? "false" : "true");
      break;
    case TAccessibleRole::PushButton:
      SetOrRemove(peer, "aria-keyshortcuts", info.Shortcut);
      break;
    case TAccessibleRole::Label: {
      // The page's own link between a caption and the box it names; only a
      // box that the caption names for the core gets it.
      const TControl* named = info.Labels;
      const TAccessibleInfo box = named ? AccessibleInfo(*named) : TAccessibleInfo{};
      // ("for" is the attribute that a label's htmlFor reflects.)
      if (named && box.LabelledBy == &control && box.Role == TAccessibleRole::DisplayBox)
        peer.SetElementAttribute("for", TWebPeer::ElementId(*named));
      else
        peer.RemoveElementAttribute("for");
      break;
    }
    case TAccessibleRole::Panel:
      // A plain box named by a caption is a group of that name.
      if (info.LabelledBy) {
        peer.SetElementAttribute("role", "group");
        ApplyName(peer, info);
      } else {
        peer.RemoveElementAttribute("role");
        peer.RemoveElementAttribute("aria-labelledby");
      }
      break;
    default:
      break;
  }
}

void ApplyAccessibleInfoBelow(const TWinControl& parent) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl* c = parent.Controls(i);
    if (TWebPeer* peer = TWebPeer::Of(*c)) ApplyAccessibleInfo(*peer);
    if (auto* container = dynamic_cast<TWinControl*>(c)) ApplyAccessibleInfoBelow(*container);
  }
}

TLiveRegion::TLiveRegion(val parent) : FElement(CreateElement("div", "vcl-live")) {
  SetAttribute(FElement, "role", "status");
  SetAttribute(FElement, "aria-live", "polite");
  SetAttribute(FElement, "aria-atomic", "true");
  parent.call<void>("appendChild", FElement);
}

TLiveRegion::~TLiveRegion() { FElement.call<void>("remove"); }

void TLiveRegion::Announce(const std::string& text) {
  // Emptied first and filled with a new node: the same words said again
  // are still a change, and are read out again.
  FElement.set("textContent", "");
  FFill = std::make_unique<TTimer>(kRefillMs, [this, text] {
    val line = CreateElement("p");
    line.set("textContent", text);
    FElement.call<void>("appendChild", line);
  });
}

}  // namespace vcl::web
