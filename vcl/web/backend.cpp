#include "vcl/web/backend.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>

#include "vcl/label.h"
#include "vcl/static_text.h"
#include "vcl/web/accessibility.h"
#include "vcl/web/bit_btn_peer.h"
#include "vcl/web/form_peer.h"
#include "vcl/web/radio_group_peer.h"
#include "vcl/web/simple_peers.h"
#include "vcl/web/up_down_peer.h"

namespace vcl::web {

namespace {

void EndProgram(void*) {
  // Runs the program's end for real: the application object, and with it
  // every form, is freed before the page is told (program.js).
  emscripten_force_exit(0);
}

}  // namespace

template <class P, class C>
void TWebBackend::Register() {
  RegisterPeer<C>([this](C& control) { return std::make_unique<P>(*this, control); });
}

TWebBackend::TWebBackend() : FDesktop(Document().call<val>("getElementById", std::string("vcl-desktop"))) {
  if (FDesktop.isNull()) {
    // A page of its own making: the forms go straight into its body.
    FDesktop = CreateElement("main", "vcl-desktop");
    FDesktop.set("id", "vcl-desktop");
    Document()["body"].call<void>("appendChild", FDesktop);
    FOwnDesktop = true;
  }
  Register<TWebFormPeer, TForm>();
  Register<TWebPanelPeer, TPanel>();
  Register<TWebGroupBoxPeer, TGroupBox>();
  Register<TWebLabelPeer, TLabel>();
  Register<TWebLabelPeer, TStaticText>();
  Register<TWebEditPeer, TEdit>();
  Register<TWebUpDownPeer, TUpDown>();
  Register<TWebRadioGroupPeer, TRadioGroup>();
  Register<TWebBitBtnPeer, TBitBtn>();
}

TWebBackend::~TWebBackend() {
  // The boxes are this backend's: nobody is left to be told they closed.
  for (TErrorBox& box : FErrorBoxes) {
    box.Closed.reset();
    box.MouseDown.reset();
    box.Dialog.call<void>("remove");
  }
  if (FOwnDesktop) FDesktop.call<void>("remove");
}

namespace {

// The bytes of a base64 text; nullopt if it is not one.
std::optional<std::string> FromBase64(const std::string& text) {
  std::string bytes;
  unsigned bits = 0;
  int count = 0;
  for (const char c : text) {
    int value;
    if (c >= 'A' && c <= 'Z')
      value = c - 'A';
    else if (c >= 'a' && c <= 'z')
      value = c - 'a' + 26;
    else if (c >= '0' && c <= '9')
      value = c - '0' + 52;
    else if (c == '+')
      value = 62;
    else if (c == '/')
      value = 63;
    else if (c == '=')
      break;
    else
      return std::nullopt;
    bits = (bits << 6) | static_cast<unsigned>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes.push_back(static_cast<char>((bits >> count) & 0xFF));
    }
  }
  return bytes;
}

}  // namespace

std::optional<std::string> TWebBackend::Resource(std::string_view name) const {
  // Put beside the program by its build (vcl_backend_add_resource).
  val resources = val::module_property("vclResources");
  if (resources.isUndefined() || resources.isNull()) return std::nullopt;
  val text = resources[std::string(name)];
  if (!text.isString()) return std::nullopt;
  return FromBase64(text.as<std::string>());
}

std::string TWebBackend::ExecutablePath() const {
  // program.js records the script's address before the program starts.
  val path = val::module_property("thisProgram");
  return path.isString() ? path.as<std::string>() : std::string("program");
}

void TWebBackend::RunLoop() {
  FLoopRunning = true;
  emscripten_exit_with_live_runtime();
}

void TWebBackend::Quit() {
  // Without a running loop (a test's window) there is nothing to end.
  if (!FLoopRunning || FEnding) return;
  FEnding = true;
  emscripten_set_timeout(&EndProgram, 0, nullptr);
}

void TWebBackend::ShowError(const std::string& title, const std::string& message, std::function<void()> closed) {
  // Boxes already dismissed go (never from their own "close" listener);
  // the page's own modal dialog shows the new one, and its form closes it
  // without any script.
  std::erase_if(FErrorBoxes, [](TErrorBox& box) {
    if (box.Dialog["open"].as<bool>()) return false;
    box.Closed.reset();
    box.MouseDown.reset();
    box.Dialog.call<void>("remove");
    return true;
  });

  val dialog = CreateElement("dialog", "vcl-error");
  SetAttribute(dialog, "role", "alertdialog");
  val heading = CreateElement("h2", "vcl-error-title");
  heading.set("textContent", title);
  val text = CreateElement("p", "vcl-error-message");
  text.set("textContent", message);
  val form = CreateElement("form");
  form.set("method", "dialog");
  val ok = CreateElement("button", "vcl-error-ok");
  ok.set("textContent", "OK");
  ok.set("autofocus", true);
  form.call<void>("appendChild", ok);
  for (val* part : {&heading, &text, &form}) dialog.call<void>("appendChild", *part);
  const std::string id = "vcl-error-" + std::to_string(++FErrorBoxesShown);
  heading.set("id", id + "-title");
  text.set("id", id + "-message");
  SetAttribute(dialog, "aria-labelledby", id + "-title");
  SetAttribute(dialog, "aria-describedby", id + "-message");
  TErrorBox box{dialog, nullptr, nullptr};
  // The box counts as up until the page has closed it.
  box.Closed = std::make_unique<TListener>(dialog, "close", [closed = std::move(closed)](const val&) { closed(); });
  // A click beside OK (on the window behind, which is inert) leaves the
  // focus on OK, as in a native message box.
  box.MouseDown = std::make_unique<TListener>(dialog, "mousedown", [ok](const val& event) {
    if (!ok.call<bool>("contains", event["target"])) event.call<void>("preventDefault");
  });
  FErrorBoxes.push_back(std::move(box));
  FDesktop.call<void>("appendChild", dialog);
  dialog.call<void>("showModal");
}

void TWebBackend::DeliverInput(const std::function<void()>& action) {
  ++FInputDepth;
  Deliver(action);
  if (--FInputDepth > 0) return;
  // (A peer's writing may make another due: each is taken off as it goes.)
  while (!FAccessibilityDue.empty()) {
    const TWebPeer* peer = FAccessibilityDue.front();
    FAccessibilityDue.erase(FAccessibilityDue.begin());
    ApplyAccessibleInfo(*peer);
  }
}

void TWebBackend::AccessibilityChanged(const TWebPeer& peer) {
  if (FInputDepth == 0) {
    ApplyAccessibleInfo(peer);
    return;
  }
  if (std::find(FAccessibilityDue.begin(), FAccessibilityDue.end(), &peer) == FAccessibilityDue.end())
    FAccessibilityDue.push_back(&peer);
}

void TWebBackend::PeerGone(const TWebPeer& peer) { std::erase(FAccessibilityDue, &peer); }

void TWebBackend::ReleaseInput() {
  if (FHeld) FHeld->Release();
}

void TWebBackend::SetArrowRepeat(int delayMs, int intervalMs) {
  FRepeatDelay = delayMs;
  FRepeatInterval = intervalMs;
}

}  // namespace vcl::web
