#include "vcl/web/bit_btn_peer.h"

#include "vcl/accelerator.h"
#include "vcl/web/accessibility.h"

namespace vcl::web {

namespace {

val TextNode(const std::string& text) { return Document().call<val>("createTextNode", text); }

}  // namespace

TWebBitBtnPeer::TWebBitBtnPeer(TWebBackend& backend, TBitBtn& control)
    : TPeerOf(backend, control, CreateIn(backend, control, "button", "vcl-bitbtn")),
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
  Listen(button, "click", [this](const val&) { Deliver([this] { Button().Press(); }); });
  SyncAll();
  Sync(TChange::Kind);
  Sync(TChange::DefaultFrame);
}

void TWebBitBtnPeer::SyncText() {
  // The character the form's rule presses with Alt is the one underlined.
  const TCaptionText caption = ParseCaption(Control().Caption());
  FCaption.set("textContent", "");
  if (caption.Marked < 0) {
    FCaption.call<void>("appendChild", TextNode(caption.Text));
  } else {
    const auto at = static_cast<std::size_t>(caption.Marked);
    const std::string marked = caption.MarkedCharacter();
    val letter = CreateElement("u");
    letter.set("textContent", marked);
    if (at > 0) FCaption.call<void>("appendChild", TextNode(caption.Text.substr(0, at)));
    FCaption.call<void>("appendChild", letter);
    if (at + marked.size() < caption.Text.size())
      FCaption.call<void>("appendChild", TextNode(caption.Text.substr(at + marked.size())));
  }
  ApplyAccessibleInfo(*this);
}

void TWebBitBtnPeer::SyncGlyph() {
  const char* name = StockGlyphName(Button().Kind());
  FGlyph["style"].set("display", name ? "" : "none");
  if (!name) return;
  // The picture as drawn for 1 CSS pixel a pixel, and drawn at twice the
  // size for denser screens: the browser picks by the device pixel ratio,
  // at the element's 18 x 18 CSS pixels either way.
  const std::string file = std::string("glyphs/") + name + (Button().Enabled() ? "" : "_disabled");
  const std::string normal = AssetUrl(file + ".png");
  FGlyph.set("srcset", normal + " 1x, " + AssetUrl(file + "@2x.png") + " 2x");
  FGlyph.set("src", normal);
}

void TWebBitBtnPeer::SyncEnabled() {
  TWebPeer::SyncEnabled();
  SyncGlyph();
}

void TWebBitBtnPeer::SyncDefaultFrame() {
  Element()["classList"].call<void>("toggle", std::string("vcl-default"), Button().DefaultFrame());
}

}  // namespace vcl::web
