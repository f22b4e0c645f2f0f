#include "vcl/web/form_frame.h"

#include <string>

#include "vcl/web/fonts.h"
#include "vcl/web/web_backend.h"

namespace vcl::web {

namespace {

// The key as the form knows it, or 0 for one it has no rule for.
TKey FormKey(val event) {
  const std::string key = event["key"].as<std::string>();
  if (key == "Enter") return vkReturn;
  if (key == "ArrowUp") return vkUp;
  if (key == "ArrowDown") return vkDown;
  if (key == "Escape") return vkEscape;
  // With Alt held, a layout may give another character: the key's place
  // tells the letter.
  const std::string code = event["code"].as<std::string>();
  if (code.size() == 4 && code.compare(0, 3, "Key") == 0) return static_cast<TKey>(code[3]);
  if (code.size() == 6 && code.compare(0, 5, "Digit") == 0) return static_cast<TKey>(code[5]);
  return 0;
}

TShiftState FormShift(val event) {
  TShiftState shift = 0;
  if (event["shiftKey"].as<bool>()) shift |= ssShift;
  if (event["altKey"].as<bool>()) shift |= ssAlt;
  if (event["ctrlKey"].as<bool>()) shift |= ssCtrl;
  return shift;
}

// A caption's control may get its peer after the caption's own.
void LinkCaptions(const TWinControl& parent) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl* c = parent.Controls(i);
    if (TWebPeer* peer = TWebPeer::Of(*c)) peer->Changed(TChange::FocusControl);
    if (auto* container = dynamic_cast<TWinControl*>(c)) LinkCaptions(*container);
  }
}

// Puts each container's windowed children in tab order in the page, so that
// the browser's own Tab walks them as the form's chain does.
void OrderChildren(const TWinControl& parent) {
  TWebPeer* peer = TWebPeer::Of(parent);
  for (TWinControl* child : parent.TabList()) {
    TWebPeer* childPeer = TWebPeer::Of(*child);
    if (!childPeer) continue;
    if (peer) peer->Container().call<void>("appendChild", childPeer->Element());
    OrderChildren(*child);
  }
}

}  // namespace

TWebFormPeer::TWebFormPeer(TWebBackend& backend, TForm& form)
    : TWebPeerOf(backend, form, CreateElement("section", "vcl-form")) {
  val frame = Element();
  // Until shown the frame is laid out but not seen, so captions can measure.
  frame["style"].set("visibility", "hidden");
  // Focusable by the program only: the window itself, holding the focus
  // when no control does, so that keys still reach the form.
  frame.set("tabIndex", -1);
  val bar = CreateElement("div", "vcl-titlebar");
  FTitle = CreateElement("h1", "vcl-title");
  FTitle.set("id", ElementId(form) + "-caption");
  SetAttribute(frame, "aria-labelledby", ElementId(form) + "-caption");
  FCloseBox = CreateElement("button", "vcl-close");
  FCloseBox.set("type", "button");
  FCloseBox.set("tabIndex", -1);  // a title bar's box is not in the window's tab order
  SetAttribute(FCloseBox, "aria-label", "Fenster schlie\xC3\x9F" "en");
  FCloseBox.set("innerHTML",
                "<svg viewBox=\"0 0 8 8\" width=\"8\" height=\"8\" aria-hidden=\"true\" focusable=\"false\">"
                "<path d=\"M0 0L8 8M8 0L0 8\" stroke=\"currentColor\" stroke-width=\"1.6\"/></svg>");
  bar.call<void>("appendChild", FTitle);
  bar.call<void>("appendChild", FCloseBox);
  FClient = CreateElement("div", "vcl-client");
  frame.call<void>("appendChild", bar);
  frame.call<void>("appendChild", FClient);

  Listen(frame, "keydown", [this](val event) { KeyDown(event); }, true);
  Listen(frame, "focusin", [this](val event) { FocusIn(event); });
  Listen(frame, "mousedown", [this](val event) { MouseDown(event); });
  Listen(FCloseBox, "click", [this](val) { Deliver([this] { Form().Close(); }); });
  SyncAll();
}

void TWebFormPeer::Sync(TChange what) {
  switch (what) {
    case TChange::Bounds: {
      // Left and Top place the outer frame on the page, as on a screen.
      val frame = Element();
      SetPixels(frame, "left", Form().Left());
      SetPixels(frame, "top", Form().Top());
      SetPixels(frame, "width", Form().Width());
      SetPixels(frame, "height", Form().Height());
      SetPixels(FClient, "width", Form().Width() - 2 * kBorder);
      SetPixels(FClient, "height", Form().Height() - 2 * kBorder - kTitleBar);
      break;
    }
    case TChange::Color:
      FClient["style"].set("backgroundColor", CssColor(Form().Color()));
      break;
    case TChange::ActiveControl:
      Focus(Form().ActiveControl());
      break;
    case TChange::Visible:
      break;  // shown and hidden by Show and Hide only
    default:
      TWebPeerOf::Sync(what);
  }
}

void TWebFormPeer::SyncText() {
  FTitle.set("textContent", Form().Caption());
  // The page is the window: its title is the window's.
  Document().set("title", Form().Caption());
}

void TWebFormPeer::Show(bool, bool) {
  // A page has no minimised or maximised window to open.
  val frame = Element();
  frame["style"].set("visibility", "");
  frame["style"].set("display", "");
  FVisible = true;
  // As a window system activates a new window: the control that should
  // have the focus gets it, or else the first in the tab order.
  TWinControl* first = Form().ActiveControl();
  if (!first)
    for (TWinControl* c : Form().FocusChain())
      if (c->Focusable()) {
        first = c;
        break;
      }
  Focus(first);
}

void TWebFormPeer::Hide() {
  if (!FVisible) return;
  FVisible = false;
  Element()["style"].set("display", "none");
}

void TWebFormPeer::ChildrenCreated() {
  OrderChildren(Form());
  LinkCaptions(Form());
}

void TWebFormPeer::Focus(TWinControl* control) {
  TWebPeer* peer = control ? TWebPeer::Of(*control) : nullptr;
  val target = peer ? peer->FocusTarget() : val::undefined();
  // Nobody: the window itself holds the focus, so keys still reach it.
  (target.isUndefined() ? Element() : target).call<void>("focus");
}

TWinControl* TWebFormPeer::ControlAt(val node) const {
  if (node.isNull() || node.isUndefined()) return nullptr;
  TWinControl* owner = nullptr;
  // The innermost control whose element holds the node.
  for (TWinControl* control : Form().FocusChain(true))
    if (TWebPeer* peer = TWebPeer::Of(*control); peer && peer->Element().call<bool>("contains", node))
      owner = control;
  return owner;
}

void TWebFormPeer::FocusIn(val event) { Form().FocusReported(ControlAt(event["target"])); }

void TWebFormPeer::MouseDown(val event) {
  // A click on the title bar, a caption, a display box or the background
  // leaves the focus where it is, as on a desktop; the browser would move
  // it to the window.
  TWinControl* control = ControlAt(event["target"]);
  if (!control || !control->Focusable()) event.call<void>("preventDefault");
}

bool TWebFormPeer::WrapTab(bool backwards) {
  std::vector<TWinControl*> chain;
  for (TWinControl* c : Form().FocusChain())
    if (c->Focusable()) chain.push_back(c);
  if (chain.empty()) return true;
  TWinControl* active = Form().ActiveControl();
  if (!backwards && active == chain.back()) {
    Focus(chain.front());
    return true;
  }
  if (backwards && (!active || active == chain.front())) {
    Focus(chain.back());
    return true;
  }
  return false;  // the browser's own Tab, through the page order
}

void TWebFormPeer::KeyDown(val event) {
  if (event["key"].as<std::string>() == "Tab") {
    const TShiftState shift = FormShift(event);
    if (shift & (ssAlt | ssCtrl)) return;
    if (WrapTab(shift & ssShift)) event.call<void>("preventDefault");
    return;
  }
  const TKey key = FormKey(event);
  if (!key) return;
  bool used = false;
  const TShiftState shift = FormShift(event);
  Deliver([&] { used = Form().KeyDown(key, shift); });
  if (used) {
    // Also keeps a focused button from pressing itself a second time.
    event.call<void>("preventDefault");
    event.call<void>("stopPropagation");
  }
}

}  // namespace vcl::web
