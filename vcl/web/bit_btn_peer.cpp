#include "vcl/web/bit_btn_peer.h"

#include <cctype>

namespace vcl::web {

namespace {

// The stock pictures beside the page (glyphs/), as drawn for the Qt build.
const char* GlyphName(TBitBtnKind kind) {
  switch (kind) {
    case bkOK: return "ok";
    case bkRetry: return "retry";
    case bkClose: return "close";
    case bkCustom: break;
  }
  return nullptr;
}

}  // namespace

TWebBitBtnPeer::TWebBitBtnPeer(TWebBackend& backend, TBitBtn& control)
    : TWebPeerOf(backend, control, CreateElement("button", "vcl-bitbtn")),
      FGlyph(CreateElement("img", "vcl-glyph")),
      FCaption(CreateElement("span", "vcl-caption")) {
  val button = Element();
  button.set("type", "button");
  FGlyph.set("alt", "");  // the caption names the button
  FGlyph.set("width", 18);
  FGlyph.set("height", 18);
  button.call<void>("appendChild", FGlyph);
  button.call<void>("appendChild", FCaption);
  // Mouse and Space come as the browser's click; Enter and the accelerator
  // through the form's keys, which keep the browser's own Enter away.
  Listen(button, "click", [this](val) { Deliver([this] { Button().Press(); }); });
  SyncAll();
  Sync(TChange::Kind);
  Sync(TChange::Default);
}

void TWebBitBtnPeer::SyncText() {
  // "&" marks the accelerator's letter ("&&" is a plain ampersand).
  const std::string& caption = Control().Caption();
  FCaption.set("textContent", "");
  std::string run;
  auto flush = [&] {
    if (run.empty()) return;
    FCaption.call<void>("appendChild", Document().call<val>("createTextNode", run));
    run.clear();
  };
  std::string shortcut;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != '&' || i + 1 >= caption.size()) {
      run += caption[i];
      continue;
    }
    if (caption[i + 1] == '&') {
      run += '&';
      ++i;
      continue;
    }
    flush();
    val letter = CreateElement("u");
    letter.set("textContent", caption.substr(i + 1, 1));
    FCaption.call<void>("appendChild", letter);
    shortcut = "Alt+" + std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(caption[i + 1]))));
    ++i;
  }
  flush();
  if (shortcut.empty())
    RemoveAttribute(Element(), "aria-keyshortcuts");
  else
    SetAttribute(Element(), "aria-keyshortcuts", shortcut);
}

void TWebBitBtnPeer::SyncGlyph() {
  const char* name = GlyphName(Button().Kind());
  FGlyph["style"].set("display", name ? "" : "none");
  if (name)
    FGlyph.set("src", std::string("glyphs/") + name + (Button().Enabled() ? "" : "_disabled") + ".png");
}

void TWebBitBtnPeer::SyncEnabled() {
  TWebPeerOf::SyncEnabled();
  SyncGlyph();
}

void TWebBitBtnPeer::Sync(TChange what) {
  switch (what) {
    case TChange::Kind:
      SyncGlyph();
      break;
    case TChange::Default:
      Element()["classList"].call<void>("toggle", std::string("vcl-default"), Button().Default());
      break;
    default:
      TWebPeerOf::Sync(what);
  }
}

}  // namespace vcl::web
