/*
 * Sets up each test's window and reads it through the driver. SetUp wraps the OnClick of both
 * up-downs and of the radio group, so every event is counted, and up-down events are logged,
 * before the form's own handler runs. Shows and TabTo poll, because reads may lag the input.
 */
#include "window_fixture.h"

#include "caesar/caesar.h"

using namespace vcl;

std::ostream& operator<<(std::ostream& out, const TShown& s) {
  return out << s.Input << " " << s.Key << " " << s.Shift << " " << s.Output << " | " << s.Label1 << "/" << s.Label2
             << " | direction " << s.Direction << " | OK " << (s.OkEnabled ? "on" : "off");
}

void CipherWindow::SetUp() {
  FDriver = MakeDriver();
  D().Open();
  TForm1& form = D().Form();
  // The form's handler is copied out before the wrapper replaces it, so the wrapper calls the
  // original rather than itself.
  auto upDown1 = form.UpDown1->OnClick;
  form.UpDown1->OnClick = [this, upDown1](TObject* s, TUDBtnType b) {
    ++FUpDown1Events;
    // Read from the position as already stepped: an up click to "B" logs +66.
    FSteps.push_back((b == btNext ? 1 : -1) * D().Form().UpDown1->Position());
    upDown1(s, b);
  };
  auto upDown2 = form.UpDown2->OnClick;
  form.UpDown2->OnClick = [this, upDown2](TObject* s, TUDBtnType b) {
    ++FUpDown2Events;
    FSteps.push_back((b == btNext ? 1 : -1) * D().Form().UpDown2->Position());
    upDown2(s, b);
  };
  auto radio = form.RadioGroup1->OnClick;
  form.RadioGroup1->OnClick = [this, radio](TObject* s) {
    ++FRadioEvents;
    radio(s);
  };
}

void CipherWindow::TearDown() { FDriver.reset(); }

TShown CipherWindow::Shown() {
  TShown s;
  s.Input = D().Text("Edit1");
  s.Key = D().Text("Edit2");
  s.Shift = D().Text("Edit4");
  s.Output = D().Text("Edit3");
  s.Label1 = D().Text("Label1");
  s.Label2 = D().Text("Label2");
  s.Direction = D().CheckedItem("RadioGroup1");
  s.OkEnabled = D().Enabled("BitBtn1");
  return s;
}

::testing::AssertionResult CipherWindow::Shows(const TShown& expected, int timeoutMs) {
  if (D().WaitUntil([&] { return Shown() == expected; }, timeoutMs)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected " << expected << "\n  shown    " << Shown();
}

bool CipherWindow::TabTo(const std::string& control) {
  // At most 20 Tabs, stopping as soon as the focus reads right; the wait then covers reads that
  // lag.
  for (int i = 0; i < 20 && D().Focused() != control; ++i) D().Key(vkTab);
  return D().WaitUntil([&] { return D().Focused() == control; }, 1000);
}

bool CipherWindow::Press(const std::string& button, const std::string& how, char accelerator) {
  if (how == "mouse") {
    D().Click(button);
  } else if (how == "alt") {
    // A lower-case accelerator becomes its capital key: 'w' gives 'W'.
    D().Key(static_cast<TKey>(accelerator - 'a' + 'A'), ssAlt);
  } else {
    if (!TabTo(button)) return false;
    D().Key(how == "space" ? vkSpace : vkReturn);
  }
  return true;
}
