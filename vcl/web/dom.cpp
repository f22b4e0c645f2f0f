#include "vcl/web/dom.h"

#include <emscripten/emscripten.h>

namespace vcl::web {

val Document() { return val::global("document"); }

val CreateElement(const std::string& tag, const std::string& className) {
  val element = Document().call<val>("createElement", tag);
  if (!className.empty()) element.set("className", className);
  return element;
}

void SetPixels(val element, const char* property, int value) {
  element["style"].set(property, std::to_string(value) + "px");
}

void SetAttribute(val element, const char* name, const std::string& value) {
  element.call<void>("setAttribute", std::string(name), value);
}

void RemoveAttribute(val element, const char* name) { element.call<void>("removeAttribute", std::string(name)); }

namespace {

EM_JS(void, vcl_pointer_facts, (emscripten::EM_VAL event, int* facts), {
  var e = Emval.toValue(event);
  HEAP32[facts >> 2] = e.button | 0;
  HEAP32[(facts >> 2) + 1] = e.pointerId | 0;
});

}  // namespace

TPointerFacts PointerFacts(const val& event) {
  int facts[2];
  vcl_pointer_facts(event.as_handle(), facts);
  return {facts[0], facts[1]};
}

std::string AssetUrl(const std::string& path) {
  val assets = val::module_property("vclAssets");
  if (!assets.isUndefined() && !assets.isNull()) {
    val url = assets[path];
    if (url.isString()) return url.as<std::string>();
  }
  return path;
}

TListener::TListener(val target, std::string type, TEventHandler handler, bool capture)
    : FTarget(std::move(target)), FType(std::move(type)), FHandler(std::move(handler)), FCapture(capture) {
  // The JS side holds only this object's address; the destructor takes the
  // function off the target before the address goes stale.
  FFunction = val::module_property("vclListener")(reinterpret_cast<std::uintptr_t>(this));
  FTarget.call<void>("addEventListener", FType, FFunction, FCapture);
}

TListener::~TListener() { FTarget.call<void>("removeEventListener", FType, FFunction, FCapture); }

void TListener::Dispatch(std::uintptr_t self, const val& event) {
  // A copy runs: the handler may free its own listener (an arrow's moves
  // end the hold that listens to them).
  const TEventHandler handler = reinterpret_cast<TListener*>(self)->FHandler;
  handler(event);
}

TTimer::TTimer(int ms, std::function<void()> handler) : FHandler(std::move(handler)) {
  FId = val::module_property("vclSetTimer")(reinterpret_cast<std::uintptr_t>(this), ms);
}

TTimer::~TTimer() { val::global("clearTimeout")(FId); }

void TTimer::Fire(std::uintptr_t self) {
  auto* timer = reinterpret_cast<TTimer*>(self);
  // The handler may start a new timer in this one's place: it runs last.
  std::function<void()> handler = std::move(timer->FHandler);
  handler();
}

}  // namespace vcl::web

// The ways in from the page (program.js): plain exports, which an event
// enters with one call, rather than embind's own functions, which convert
// each argument on the way.
extern "C" EMSCRIPTEN_KEEPALIVE void vcl_dispatch(std::uintptr_t self, emscripten::EM_VAL event) {
  vcl::web::TListener::Dispatch(self, emscripten::val::take_ownership(event));
}

extern "C" EMSCRIPTEN_KEEPALIVE void vcl_fire(std::uintptr_t self) { vcl::web::TTimer::Fire(self); }
