#pragma once

#include <emscripten/val.h>

#include <cstdint>
#include <functional>
#include <string>

namespace vcl::web {

using emscripten::val;

val Document();
// A new element of `tag`, with `className` if not empty.
val CreateElement(const std::string& tag, const std::string& className = "");
void SetPixels(val element, const char* property, int value);
void SetAttribute(val element, const char* name, const std::string& value);
void RemoveAttribute(val element, const char* name);
// A pointer event's button and pointer, read in one call into the page:
// through val, each read is four.
struct TPointerFacts {
  int Button;
  int Id;
};
TPointerFacts PointerFacts(const val& event);
// The address of the page's file at `path` (relative to the page): the
// path itself, or the data: address that a page carrying its files inline
// (the single-file page) gives it in Module.vclAssets.
std::string AssetUrl(const std::string& path);

// What a listener runs; the event is lent to it for the call.
using TEventHandler = std::function<void(const val&)>;

// A DOM event listener that calls back into C++ for as long as it lives.
class TListener {
 public:
  TListener(val target, std::string type, TEventHandler handler, bool capture = false);
  ~TListener();
  TListener(const TListener&) = delete;
  TListener& operator=(const TListener&) = delete;

  // For the page's listener function: runs the handler of the listener at `self`.
  static void Dispatch(std::uintptr_t self, const val& event);

 private:
  val FTarget;
  std::string FType;
  TEventHandler FHandler;
  bool FCapture;
  val FFunction = val::undefined();
};

// A one-shot timer on the page's own clock; stopped if it goes first.
// (emscripten's own timer keeps the runtime alive forever once cleared.)
class TTimer {
 public:
  TTimer(int ms, std::function<void()> handler);
  ~TTimer();
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  // For the page's timer function.
  static void Fire(std::uintptr_t self);

 private:
  std::function<void()> FHandler;
  val FId = val::undefined();
};

}  // namespace vcl::web
