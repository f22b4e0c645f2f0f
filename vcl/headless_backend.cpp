#include "vcl/headless_backend.h"

#include "vcl/up_down.h"

namespace vcl {

namespace {

class THeadlessPeer : public TControlPeer {
 public:
  void Changed(TChange) override {}
};

class THeadlessUpDownPeer : public TUpDownPeer {
 public:
  explicit THeadlessUpDownPeer(TUpDown& control) : FControl(control) {}
  void Changed(TChange) override {}
  std::int16_t Position() const override { return FControl.StoredPosition(); }

 private:
  TUpDown& FControl;
};

class THeadlessFormPeer : public TFormPeer {
 public:
  void Changed(TChange) override {}
  void Show(bool, bool) override { FVisible = true; }
  void Hide() override { FVisible = false; }
  bool Visible() const override { return FVisible; }
  void ChildrenCreated() override {}

 private:
  bool FVisible = false;
};

}  // namespace

std::unique_ptr<TFormPeer> THeadlessBackend::CreatePeer(TForm&) { return std::make_unique<THeadlessFormPeer>(); }
std::unique_ptr<TControlPeer> THeadlessBackend::CreatePeer(TPanel&) { return std::make_unique<THeadlessPeer>(); }
std::unique_ptr<TControlPeer> THeadlessBackend::CreatePeer(TGroupBox&) { return std::make_unique<THeadlessPeer>(); }
std::unique_ptr<TControlPeer> THeadlessBackend::CreatePeer(TLabel&) { return std::make_unique<THeadlessPeer>(); }
std::unique_ptr<TControlPeer> THeadlessBackend::CreatePeer(TStaticText&) { return std::make_unique<THeadlessPeer>(); }
std::unique_ptr<TControlPeer> THeadlessBackend::CreatePeer(TEdit&) { return std::make_unique<THeadlessPeer>(); }
std::unique_ptr<TUpDownPeer> THeadlessBackend::CreatePeer(TUpDown& control) {
  return std::make_unique<THeadlessUpDownPeer>(control);
}
std::unique_ptr<TControlPeer> THeadlessBackend::CreatePeer(TRadioGroup&) { return std::make_unique<THeadlessPeer>(); }
std::unique_ptr<TControlPeer> THeadlessBackend::CreatePeer(TBitBtn&) { return std::make_unique<THeadlessPeer>(); }

std::optional<std::string> THeadlessBackend::Resource(std::string_view name) const {
  auto it = Resources.find(std::string(name));
  if (it == Resources.end()) return std::nullopt;
  return it->second;
}

void THeadlessBackend::ShowError(const std::string& title, const std::string& message) {
  LastErrorTitle = title;
  LastError = message;
  if (WhileErrorShown) WhileErrorShown();
}

}  // namespace vcl
