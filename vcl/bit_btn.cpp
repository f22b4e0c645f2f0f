#include "vcl/bit_btn.h"

#include "vcl/backend.h"
#include "vcl/form.h"

namespace vcl {

std::string StockCaption(TBitBtnKind kind) {
  switch (kind) {
    case bkOK: return "OK";
    case bkRetry: return "&Wiederholen";
    case bkClose: return "S&chlie\xC3\x9F" "en";
    case bkCustom: break;
  }
  return "";
}

void TBitBtn::SetKind(TBitBtnKind value) {
  FKind = value;
  if (value != bkCustom) {
    SetCaption(StockCaption(value));
    SetDefault(value == bkOK);
    FModalResult = value == bkOK ? mrOk : value == bkRetry ? mrRetry : mrNone;
  }
  Changed(TChange::Kind);
}

void TBitBtn::SetDefault(bool value) {
  if (value == FDefault) return;
  FDefault = value;
  Changed(TChange::Default);
}

void TBitBtn::Click() {
  TForm* form = ParentForm();
  if (FKind == bkClose) {
    if (form) form->Close();
    return;
  }
  if (form && FModalResult != mrNone) form->SetModalResult(FModalResult);
  TControl::Click();
}

void TBitBtn::Press() {
  if (CanReceiveInput()) Click();
}

char TBitBtn::Accelerator() const {
  const std::string& caption = Caption();
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {  // "&&" is a plain ampersand
      ++i;
      continue;
    }
    const char c = caption[i + 1];
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return 0;
}

std::unique_ptr<TControlPeer> TBitBtn::MakePeer(TBackend& backend) { return backend.CreatePeer(*this); }

}  // namespace vcl
