/*
 * Gives a picture button its stock behaviour and publishes it to the form reader. SetKind fills
 * caption, default flag and modal result from a stock kind. Click then hands the modal result to
 * the parent window, or for bkClose closes it. The published list sets Kind before Caption,
 * Default and ModalResult, so written values override the stock ones.
 */
#include "vcl/bit_btn.h"

#include "vcl/accelerator.h"
#include "vcl/control_peer.h"
#include "vcl/published.h"

namespace vcl {

std::string StockCaption(TBitBtnKind kind) {
  switch (kind) {
    case bkOK:
      return "OK";
    case bkRetry:
      return "&Wiederholen";
    case bkClose:
      // The literal is split in two so the hex escape does not run on into the letters after it.
      return "S&chlie\xC3\x9F"
             "en";
    case bkCustom:
      break;
  }
  // bkCustom gives an empty caption; SetKind never asks for it.
  return "";
}

const char* StockGlyphName(TBitBtnKind kind) {
  switch (kind) {
    case bkOK:
      return "ok";
    case bkRetry:
      return "retry";
    case bkClose:
      return "close";
    case bkCustom:
      break;
  }
  return nullptr;
}

void TBitBtn::SetKind(TBitBtnKind value) {
  FKind = value;
  if (value != bkCustom) {
    SetCaption(StockCaption(value));
    // Every stock kind sets Default, which clears an earlier default for any kind but bkOK.
    SetDefault(value == bkOK);
    // Close gets mrNone, since Click closes its window instead.
    FModalResult = value == bkOK ? mrOk : value == bkRetry ? mrRetry : mrNone;
  }
  Changed(TChange::Kind);
}

void TBitBtn::SetDefault(bool value) {
  if (value == FDefault) return;
  FDefault = value;
  Changed(TChange::Default);
}

void TBitBtn::SetDefaultFrame(bool value) {
  if (value == FDefaultFrame) return;
  FDefaultFrame = value;
  Changed(TChange::DefaultFrame);
}

void TBitBtn::Click() {
  TWinControl* window = ParentWindow();
  // A Close button returns here, so its OnClick never runs.
  if (FKind == bkClose) {
    if (window) window->CloseWindow();
    return;
  }
  // Without a parent window the modal result is dropped, but OnClick still runs.
  if (window && FModalResult != mrNone) window->SetWindowModalResult(FModalResult);
  TControl::Click();
}

void TBitBtn::Press() {
  if (CanReceiveInput()) Click();
}

char TBitBtn::Accelerator() const { return ParseCaption(Caption()).Accelerator; }

void TBitBtn::DescribeAccessible(TAccessibleInfo& info) const {
  TWinControl::DescribeAccessible(info);
  info.Shortcut = ParseCaption(Caption()).Shortcut();
  info.IsDefault = DefaultFrame();
}

std::unique_ptr<TControlPeer> TBitBtn::MakePeer(TPeerFactory& backend) { return backend.CreatePeerFor(*this); }

namespace {

// The kind first: a caption, default flag or modal result written beside
// it overrides the stock one.
const TPublishedClass kPublished = Publish<TBitBtn>("TBitBtn", "TWinControl", [] {
  return TPropertyList{{"Kind",
                        [](TComponent& t, const TFormValue& v, const TReadRoot&) {
                          static const TNames<TBitBtnKind> names = {
                              {"bkCustom", bkCustom}, {"bkOK", bkOK}, {"bkRetry", bkRetry}, {"bkClose", bkClose}};
                          As<TBitBtn>(t).SetKind(AsNamed(v, names, false, "a button kind this library draws"));
                        }},
                       CaptionProperty(),
                       {"Default", BoolProp(&TBitBtn::SetDefault)},
                       {"ModalResult",
                        [](TComponent& t, const TFormValue& v, const TReadRoot&) {
                          static const TNames<int> names = {{"mrNone", mrNone}, {"mrOk", mrOk}, {"mrRetry", mrRetry}};
                          // An integer in the 16-bit signed range is taken as it is, so a result
                          // with no name here can still be written.
                          As<TBitBtn>(t).SetModalResult(v.Kind == TFormValue::Integer
                                                            ? AsInt(v, -32768, 32767)
                                                            : AsNamed(v, names, false, "a modal result"));
                        }},
                       {"OnClick", EventProp(&TBitBtn::OnClick, "a sender alone")}};
});

}  // namespace

}  // namespace vcl
