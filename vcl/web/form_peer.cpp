#include "vcl/web/form_peer.h"

#include <cmath>
#include <string>

#include "vcl/web/backend.h"
#include "vcl/web/fonts.h"

namespace vcl::web {

namespace {

// The key as the form knows it, or 0 for one it has no name for (Space is
// the browser's own: it clicks a focused button).
TKey FormKey(const val& event) {
  const std::string key = event["key"].as<std::string>();
  if (key == "Tab") return vkTab;
  if (key == "Enter") return vkReturn;
  if (key == "ArrowUp") return vkUp;
  if (key == "ArrowDown") return vkDown;
  if (key == "Home") return vkHome;
  if (key == "End") return vkEnd;
  if (key == "Escape") return vkEscape;
  // With Alt or Shift held, a layout may give another character: the key's
  // place tells the letter.
  const std::string code = event["code"].as<std::string>();
  if (code.size() == 4 && code.compare(0, 3, "Key") == 0) return static_cast<TKey>(code[3]);
  if (code.size() == 6 && code.compare(0, 5, "Digit") == 0) return static_cast<TKey>(code[5]);
  return 0;
}

// Whether the browser's own answer to a key the form leaves would scroll
// the page. A page that shows windows is not scrolled by their keys; only a
// radio item's arrows and Space and a button's Space are the browser's to
// act on (they move the choice, press the button).
bool ScrollsThePage(const val& event) {
  if (event["altKey"].as<bool>()) return false;  // Alt+Left is the browser's Back
  const std::string key = event["key"].as<std::string>();
  const bool arrow = key.compare(0, 5, "Arrow") == 0, space = key == " ";
  if (!arrow && !space && key != "PageUp" && key != "PageDown" && key != "Home" && key != "End") return false;
  val target = event["target"];
  const std::string tag = target["tagName"].as<std::string>();
  if (tag == "INPUT" && target["type"].as<std::string>() == "radio") return !arrow && !space;
  if (tag == "BUTTON") return !space;
  return true;
}

TShiftState FormShift(const val& event) {
  TShiftState shift = 0;
  if (event["shiftKey"].as<bool>()) shift |= ssShift;
  if (event["altKey"].as<bool>()) shift |= ssAlt;
  if (event["ctrlKey"].as<bool>()) shift |= ssCtrl;
  return shift;
}

// Puts each container's windowed children in tab order in the page, so that
// the page reads them in the order Tab walks them.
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
    : TPeerOf(backend, form, CreateIn(backend, form, "section", "vcl-form")),
      FTitle(CreateElement("h1", "vcl-title")),
      FCloseBox(CreateElement("button", "vcl-close")),
      FClient(CreateElement("div", "vcl-client")) {
  val frame = Element();
  // Until shown the frame is laid out but not seen, so captions can measure.
  frame["style"].set("visibility", "hidden");
  // Focusable by the program only: the window itself, holding the focus
  // when no control does, so that keys still reach the form.
  frame.set("tabIndex", -1);
  val bar = CreateElement("div", "vcl-titlebar");
  FTitle.set("id", ElementId(form) + "-caption");
  SetAttribute(frame, "aria-labelledby", ElementId(form) + "-caption");
  FCloseBox.set("type", "button");
  FCloseBox.set("tabIndex", -1);  // a title bar's box is not in the window's tab order
  SetAttribute(FCloseBox, "aria-label",
               "Fenster schlie\xC3\x9F"
               "en");
  FCloseBox.set("innerHTML",
                "<svg viewBox=\"0 0 8 8\" width=\"8\" height=\"8\" aria-hidden=\"true\" focusable=\"false\">"
                "<path d=\"M0 0L8 8M8 0L0 8\" stroke=\"currentColor\" stroke-width=\"1.6\"/></svg>");
  bar.call<void>("appendChild", FTitle);
  bar.call<void>("appendChild", FCloseBox);
  frame.call<void>("appendChild", bar);
  frame.call<void>("appendChild", FClient);
  FLive = std::make_unique<TLiveRegion>(frame);

  Listen(
      frame, "keydown", [this](const val& event) { KeyDown(event); }, true);
  Listen(frame, "focusin", [this](const val& event) { FocusIn(event); });
  Listen(frame, "mousedown", [this](const val& event) { MouseDown(event); });
  Listen(FCloseBox, "click", [this](const val&) { Deliver([this] { Form().Close(); }); });
  Listen(val::global("window"), "resize", [this](const val&) {
    if (FVisible) Place();
  });
  // The palette turned dark or light: fixed colours and greyed text are
  // kept legible on it.
  Listen(val::global("matchMedia")(std::string("(prefers-color-scheme: dark)")), "change", [this](const val&) {
    ApplyGreyedText(Element());
    Sync(TChange::Font);
    Recolour(Form());
  });
  ApplyGreyedText(frame);
  SyncAll();
}

TRect TWebFormPeer::Viewport() const {
  val desktop = Backend().Desktop().call<val>("getBoundingClientRect");
  val root = Document()["documentElement"];
  return {-static_cast<int>(std::lround(desktop["left"].as<double>())),
          -static_cast<int>(std::lround(desktop["top"].as<double>())), root["clientWidth"].as<int>(),
          root["clientHeight"].as<int>()};
}

void TWebFormPeer::Place() {
  // Left and Top place the outer frame on the page, as on a screen.
  const TRect designed{Form().Left(), Form().Top(), Form().Width(), Form().Height()};
  TRect frame = FVisible ? KeepOnScreen(designed, Viewport()) : designed;
  // Narrower than designed, the window is moved and shrunk to the
  // viewport's width as on a screen, and then reflowed to fit it (vcl.css):
  // boxes too wide for it lay their controls out in one column.
  const bool narrow = frame.Width < designed.Width;
  val element = Element();
  element["classList"].call<void>("toggle", std::string("vcl-narrow"), narrow);
  SetFrame(frame);
  Restack(narrow);
  int content = ClientArea(designed, kDesignedFrame).Height;
  if (narrow) {
    // As tall as the column is, where the viewport has room, and at its
    // top: a phone would otherwise show the reflowed window part way down
    // (where the designed one was kept) and hide what does not fit below.
    content = FClient["scrollHeight"].as<int>();
    const TRect viewport = Viewport();
    frame = KeepOnScreen({designed.Left, viewport.Top, frame.Width, content + kDesignedFrame.Height()}, viewport);
    SetFrame(frame);
    // A scroll bar that came or went changes the column's room.
    Restack(narrow);
  }
  // What does not fit scrolls, up and down only.
  element["classList"].call<void>("toggle", std::string("vcl-short"),
                                  ClientArea(frame, kDesignedFrame).Height < content);
}

void TWebFormPeer::SetFrame(const TRect& frame) {
  val element = Element();
  SetPixels(element, "left", frame.Left);
  SetPixels(element, "top", frame.Top);
  SetPixels(element, "width", frame.Width);
  SetPixels(element, "height", frame.Height);
  // The frame drawn is the one the layout was designed in (vcl.css draws
  // its border and title bar).
  const TRect client = ClientArea(frame, kDesignedFrame);
  SetPixels(FClient, "width", client.Width);
  SetPixels(FClient, "height", client.Height);
}

void TWebFormPeer::Recolour(const TWinControl& parent) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl* control = parent.Controls(i);
    if (TWebPeer* peer = TWebPeer::Of(*control)) peer->Sync(TChange::Font);
    if (auto* container = dynamic_cast<TWinControl*>(control)) Recolour(*container);
  }
}

void TWebFormPeer::Restack(bool narrow) {
  val stacked = Element().call<val>("querySelectorAll", std::string(".vcl-stack"));
  for (int i = 0, n = stacked["length"].as<int>(); i < n; ++i)
    stacked[i]["classList"].call<void>("remove", std::string("vcl-stack"));
  if (narrow) MarkStacks(Form(), FClient);
}

void TWebFormPeer::MarkStacks(const TWinControl& parent, val container) {
  val style = val::global("getComputedStyle")(container);
  val parse = val::global("parseFloat");
  const double room = container["clientWidth"].as<double>() - parse(style["paddingLeft"]).as<double>() -
                      parse(style["paddingRight"]).as<double>();
  for (int i = 0; i < parent.ControlCount(); ++i) {
    auto* box = dynamic_cast<TWinControl*>(parent.Controls(i));
    TWebPeer* peer = box ? TWebPeer::Of(*box) : nullptr;
    if (!peer || box->ControlCount() == 0) continue;
    const bool stack = box->Width() > room;
    peer->Element()["classList"].call<void>("toggle", std::string("vcl-stack"), stack);
    if (stack) MarkStacks(*box, peer->Container());
  }
}

void TWebFormPeer::SyncColor() { FClient["style"].set("backgroundColor", CssColor(Form().Color())); }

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
  Place();
  // As a window system activates a window: the focus goes where the form
  // has it (the form then gives it to its first tab stop if nobody has it).
  Focus(Form().ActiveControl());
}

void TWebFormPeer::Hide() {
  if (!FVisible) return;
  FVisible = false;
  Element()["style"].set("display", "none");
}

void TWebFormPeer::ChildrenCreated() {
  OrderChildren(Form());
  ApplyAccessibleInfoBelow(Form());
}

void TWebFormPeer::Announce(const std::string& text) { FLive->Announce(text); }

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
    if (TWebPeer* peer = TWebPeer::Of(*control); peer && peer->Element().call<bool>("contains", node)) owner = control;
  return owner;
}

void TWebFormPeer::FocusIn(const val& event) { Form().FocusReported(ControlAt(event["target"])); }

void TWebFormPeer::MouseDown(const val& event) {
  // A click on the title bar, a caption, a display box or the background
  // leaves the focus where it is, as on a desktop; the browser would move
  // it to the window.
  TWinControl* control = ControlAt(event["target"]);
  if (!control || !control->Focusable()) event.call<void>("preventDefault");
}

void TWebFormPeer::KeyDown(const val& event) {
  // With the system's own modifier the key is the browser's (reload, copy).
  if (event["metaKey"].as<bool>()) return;
  const TKey key = FormKey(event);
  const TShiftState shift = FormShift(event);
  // A key whose handler failed was still meant for the form: it must not
  // reach a focused button as a second press.
  bool used = TForm::TakesKey(key, shift);
  if (used) Deliver([&] { used = Form().KeyDown(key, shift); });
  if (used) {
    event.call<void>("preventDefault");
    event.call<void>("stopPropagation");
  } else if (ScrollsThePage(event)) {
    // The page sees it, the browser does nothing with it.
    event.call<void>("preventDefault");
  }
}

}  // namespace vcl::web
