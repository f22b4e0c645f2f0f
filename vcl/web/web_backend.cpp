#include "vcl/web/web_backend.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <cstdio>

#include "vcl/label.h"
#include "vcl/static_text.h"
#include "vcl/web/bit_btn_peer.h"
#include "vcl/web/form_frame.h"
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

TWebBackend::TWebBackend() : FDesktop(Document().call<val>("getElementById", std::string("vcl-desktop"))) {
  if (FDesktop.isNull()) {
    // A page of its own making: the forms go straight into its body.
    FDesktop = CreateElement("main", "vcl-desktop");
    FDesktop.set("id", "vcl-desktop");
    Document()["body"].call<void>("appendChild", FDesktop);
    FOwnDesktop = true;
  }
}

TWebBackend::~TWebBackend() {
  if (FOwnDesktop) FDesktop.call<void>("remove");
}

std::unique_ptr<TFormPeer> TWebBackend::CreatePeer(TForm& control) {
  return std::make_unique<TWebFormPeer>(*this, control);
}
std::unique_ptr<TControlPeer> TWebBackend::CreatePeer(TPanel& control) {
  return std::make_unique<TWebPanelPeer>(*this, control);
}
std::unique_ptr<TControlPeer> TWebBackend::CreatePeer(TGroupBox& control) {
  return std::make_unique<TWebGroupBoxPeer>(*this, control);
}
std::unique_ptr<TControlPeer> TWebBackend::CreatePeer(TLabel& control) {
  return std::make_unique<TWebLabelPeer>(*this, control);
}
std::unique_ptr<TControlPeer> TWebBackend::CreatePeer(TStaticText& control) {
  return std::make_unique<TWebLabelPeer>(*this, control);
}
std::unique_ptr<TControlPeer> TWebBackend::CreatePeer(TEdit& control) {
  return std::make_unique<TWebEditPeer>(*this, control);
}
std::unique_ptr<TUpDownPeer> TWebBackend::CreatePeer(TUpDown& control) {
  return std::make_unique<TWebUpDownPeer>(*this, control);
}
std::unique_ptr<TControlPeer> TWebBackend::CreatePeer(TRadioGroup& control) {
  return std::make_unique<TWebRadioGroupPeer>(*this, control);
}
std::unique_ptr<TControlPeer> TWebBackend::CreatePeer(TBitBtn& control) {
  return std::make_unique<TWebBitBtnPeer>(*this, control);
}

std::optional<std::string> TWebBackend::Resource(std::string_view name) const {
  // Packed into the module's file system at link time.
  const std::string path = "/resources/" + std::string(name);
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return std::nullopt;
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  std::fclose(file);
  return text;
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

void TWebBackend::ShowError(const std::string& title, const std::string& message) {
  // Boxes already dismissed go; the page's own modal dialog shows the new
  // one, and its form closes it without any script.
  val closed = FDesktop.call<val>("querySelectorAll", std::string("dialog.vcl-error:not([open])"));
  for (int i = 0, n = closed["length"].as<int>(); i < n; ++i) closed[i].call<void>("remove");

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
  const std::string id = "vcl-error-" + std::to_string(++FErrorBoxes);
  heading.set("id", id + "-title");
  text.set("id", id + "-message");
  SetAttribute(dialog, "aria-labelledby", id + "-title");
  SetAttribute(dialog, "aria-describedby", id + "-message");
  FDesktop.call<void>("appendChild", dialog);
  dialog.call<void>("showModal");
}

void TWebBackend::ReleaseInput() {
  if (FHeld) FHeld->Release();
}

void TWebBackend::SetArrowRepeat(int delayMs, int intervalMs) {
  FRepeatDelay = delayMs;
  FRepeatInterval = intervalMs;
}

}  // namespace vcl::web
