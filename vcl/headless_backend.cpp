/*
 * Implements a backend with no window system whose peers only keep state. Form peers track their
 * own visibility and append announcements to the backend. Up-down peers read the position back
 * from the control, and every other control gets a peer that ignores changes. An error box is
 * recorded and closed at once.
 */
#include "vcl/headless_backend.h"

#include "vcl/form.h"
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
  // No native widget holds a position, so the control's stored position is the answer.
  std::int16_t Position() const override { return FControl.StoredPosition(); }

 private:
  TUpDown& FControl;
};

class THeadlessFormPeer : public TFormPeer {
 public:
  explicit THeadlessFormPeer(THeadlessBackend& backend) : FBackend(backend) {}
  void Changed(TChange) override {}
  void Show(bool, bool) override { FVisible = true; }
  void Hide() override { FVisible = false; }
  bool Visible() const override { return FVisible; }
  void ChildrenCreated() override {}
  void Announce(const std::string& text) override { FBackend.Announcements.push_back(text); }

 private:
  THeadlessBackend& FBackend;
  bool FVisible = false;
};

}  // namespace

THeadlessBackend::THeadlessBackend() {
  // The form peer keeps a reference to this backend, so the backend must outlive every form peer
  // it makes.
  RegisterPeer<TForm>([this](TForm&) { return std::make_unique<THeadlessFormPeer>(*this); });
  RegisterPeer<TUpDown>([](TUpDown& c) { return std::make_unique<THeadlessUpDownPeer>(c); });
  // Every other control: its peer only hears what changed.
  RegisterFallback([](TControl&) { return std::make_unique<THeadlessPeer>(); });
}

std::optional<std::string> THeadlessBackend::Resource(std::string_view name) const {
  // The map is keyed by std::string, so the view is copied for the lookup; a name that was never
  // put in gives nullopt.
  auto it = Resources.find(std::string(name));
  if (it == Resources.end()) return std::nullopt;
  return it->second;
}

void THeadlessBackend::ShowError(const std::string& title, const std::string& message, std::function<void()> closed) {
  LastErrorTitle = title;
  LastError = message;
  // The hook runs before closed, so a test sees the box as still up while the hook runs.
  if (WhileErrorShown) WhileErrorShown();
  closed();
}

}  // namespace vcl
