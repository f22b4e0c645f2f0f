/*
 * Gives each control's DOM element its base behaviour. The constructor takes an element that
 * CreateIn has already built, given an id and placed in the parent's container. The Sync methods
 * copy the control's bounds, enablement, visibility, tab stop, font and colour onto that element.
 * SetElementAttribute and RemoveElementAttribute go through a per-peer record, so a value already
 * written is not written again. The destructor first tells the backend, then drops the listeners,
 * then takes the element off the page.
 */
#include "vcl/web/peer.h"

#include "vcl/form.h"
#include "vcl/web/backend.h"
#include "vcl/web/fonts.h"

namespace vcl::web {

TWebPeer::TWebPeer(TWebBackend& backend, TControl& control, val element)
    : TPeerBase(control), FBackend(backend), FElement(std::move(element)) {}

TWebPeer::~TWebPeer() {
  FBackend.PeerGone(*this);
  // Listeners first: taking a focused element away may fire events.
  FListeners.clear();
  FElement.call<void>("remove");
}

val TWebPeer::CreateIn(TWebBackend& backend, const TControl& control, const std::string& tag,
                       const std::string& className) {
  val element = CreateElement(tag, className);
  element.set("id", ElementId(control));
  // A control with no parent, or whose parent has no web peer, goes onto the backend's desktop
  // instead.
  TWebPeer* parent = control.Parent() ? Of(*control.Parent()) : nullptr;
  (parent ? parent->Container() : backend.Desktop()).call<void>("appendChild", element);
  return element;
}

val TWebPeer::FocusTarget() const {
  auto* win = dynamic_cast<TWinControl*>(&Control());
  // Undefined when the control is not windowed or cannot take the focus now, so callers such as
  // SyncTabStop leave it alone.
  return win && win->CanFocus() ? FElement : val::undefined();
}

std::string TWebPeer::ElementId(const TControl& control) {
  const TForm* form = GetParentForm(control);
  // A form, or a control outside any form, uses its bare name; otherwise the form's name is a
  // prefix, e.g. form Main and control Ok give "Main-Ok".
  if (!form || form == &control) return control.Name();
  return form->Name() + "-" + control.Name();
}

TWebPeer* TWebPeer::Of(const TControl& control) { return dynamic_cast<TWebPeer*>(control.Peer()); }

namespace {

// Records `value` for `name`; false if it was recorded so already.
bool Record(std::vector<std::pair<std::string, std::optional<std::string>>>& kept, const char* name,
            std::optional<std::string> value) {
  // A linear search by name: a changed value replaces the old one, and std::nullopt stands for
  // "removed".
  for (auto& [kept_name, kept_value] : kept) {
    if (kept_name != name) continue;
    if (kept_value == value) return false;
    kept_value = std::move(value);
    return true;
  }
  // A name not seen before always counts as a change, so its first set or removal always reaches
  // the element.
  kept.emplace_back(name, std::move(value));
  return true;
}

}  // namespace

void TWebPeer::SetElementAttribute(const char* name, const std::string& value) const {
  if (Record(FAttributes, name, value)) SetAttribute(FElement, name, value);
}

void TWebPeer::RemoveElementAttribute(const char* name) const {
  if (Record(FAttributes, name, std::nullopt)) RemoveAttribute(FElement, name);
}

void TWebPeer::Listen(val target, const char* type, TEventHandler handler, bool capture) {
  FListeners.push_back(std::make_unique<TListener>(target, type, std::move(handler), capture));
}

void TWebPeer::Deliver(const std::function<void()>& action) { FBackend.DeliverInput(action); }

void TWebPeer::AccessibilityChanged() const { FBackend.AccessibilityChanged(*this); }

int TWebPeer::TabIndex() const {
  auto* win = dynamic_cast<const TWinControl*>(&Control());
  // 0 puts a tab stop in the page's tab order; -1 keeps the element focusable by script or click
  // only.
  return win && win->TabStop() ? 0 : -1;
}

void TWebPeer::SyncEnabled() {
  // Form controls have the platform's own disabled state; the rest show it.
  if (val("disabled").in(FElement)) FElement.set("disabled", !Control().Enabled());
  FElement["classList"].call<void>("toggle", std::string("vcl-disabled"), !Control().Enabled());
}

void TWebPeer::SyncTabStop() {
  val target = FocusTarget();
  if (!target.isUndefined()) target.set("tabIndex", TabIndex());
}

void TWebPeer::ApplyAutoSize() {
  // The text's own size, as laid out with the face it is shown in.
  val style = FElement["style"];
  style.set("width", "auto");
  style.set("height", "auto");
  const int width = FElement["offsetWidth"].as<int>();
  const int height = FElement["offsetHeight"].as<int>();
  // If both measure zero, as for an element hidden with display none, the control keeps its size.
  if (width > 0 || height > 0) Control().AdjustedSize(width, height);
}

void TWebPeer::SyncBounds() {
  SetPixels(FElement, "left", Control().Left());
  SetPixels(FElement, "top", Control().Top());
  // One that fits its text takes the text's size (ApplyAutoSize).
  if (Control().AutoSize()) return;
  SetPixels(FElement, "width", Control().Width());
  SetPixels(FElement, "height", Control().Height());
}

// The empty string gives display back to the stylesheet.
void TWebPeer::SyncVisible() { FElement["style"].set("display", Control().Visible() ? "" : "none"); }

void TWebPeer::SyncFont() { ApplyFont(FElement, Control().Font()); }

void TWebPeer::SyncColor() { FElement["style"].set("backgroundColor", CssColor(Control().Color())); }

}  // namespace vcl::web
