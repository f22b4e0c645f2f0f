// What a screen reader is told of the cipher window, as the core states it
// for every backend: names, roles, values and the announcement of a result.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "caesar/caesar.h"
#include "vcl/accessibility.h"
#include "vcl/application.h"
#include "vcl/headless_backend.h"

using namespace vcl;

namespace {

// Puts the layout file's bytes into the headless backend under TFORM1 before the application
// exists, so that CreateForm can read the form from them.
class AccessibleWindow : public testing::Test {
 protected:
  AccessibleWindow() {
    auto backend = std::make_unique<THeadlessBackend>();
    std::ifstream file(CAESAR_LAYOUT_FILE, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    backend->Resources["TFORM1"] = text.str();
    // Taken before the move, because afterwards backend is empty and the application owns the
    // object.
    FBackend = backend.get();
    FApp = std::make_unique<TApplication>(std::move(backend));
    FApp->CreateForm(FForm);
  }
  TForm1& F() { return *FForm; }

  THeadlessBackend* FBackend = nullptr;
  std::unique_ptr<TApplication> FApp;
  TForm1* FForm = nullptr;
};

TEST_F(AccessibleWindow, EveryControlHasItsNameAndRole) {
  // If the form could not be made, FForm stays null and the backend's last error explains why.
  ASSERT_NE(FForm, nullptr) << FBackend->LastError;
  struct TCase {
    TControl* Control;
    TAccessibleRole Role;
    const char* Name;
  };
  const TCase cases[] = {
      {&F(), TAccessibleRole::Window, "C\xC3\x84SAR-Chiffrierung"},
      {F().Panel1, TAccessibleRole::Panel, ""},
      {F().GroupBox1, TAccessibleRole::Grouping, "Eingabeseite"},
      {F().Edit1, TAccessibleRole::DisplayBox, "Plaintext"},
      {F().Edit2, TAccessibleRole::DisplayBox, "Key"},
      {F().Edit4, TAccessibleRole::DisplayBox, "A verschoben um:"},
      {F().Edit3, TAccessibleRole::DisplayBox, "Ciphertext"},
      {F().UpDown1, TAccessibleRole::SpinButton, "Plaintext"},
      {F().UpDown2, TAccessibleRole::SpinButton, "Key"},
      {F().RadioGroup1, TAccessibleRole::RadioGroup, "Chiffrierrichtung"},
      {F().BitBtn1, TAccessibleRole::PushButton, "OK"},
      {F().BitBtn2, TAccessibleRole::PushButton, "Wiederholen"},
      {F().BitBtn3, TAccessibleRole::PushButton,
       "Schlie\xC3\x9F"
       "en"},
      {F().StaticText4, TAccessibleRole::Label, "19.3.2021"},
  };
  // Each failure streams the control's own name, so the report shows which row of the table broke.
  for (const TCase& c : cases) {
    const TAccessibleInfo info = AccessibleInfo(*c.Control);
    EXPECT_EQ(info.Role, c.Role) << c.Control->Name();
    EXPECT_EQ(info.Name, c.Name) << c.Control->Name();
  }
  EXPECT_EQ(AccessibleInfo(*F().BitBtn2).Shortcut, "Alt+W");
  EXPECT_EQ(AccessibleInfo(*F().BitBtn3).Shortcut, "Alt+C");
  EXPECT_EQ(AccessibleInfo(*F().BitBtn1).Shortcut, "");
  // The two relations point opposite ways: StaticText3 labels StaticText4, and Edit3 is labelled
  // by Label2.
  EXPECT_EQ(AccessibleInfo(*F().StaticText3).Labels, F().StaticText4);
  EXPECT_EQ(AccessibleInfo(*F().Edit3).LabelledBy, F().Label2);
}

TEST_F(AccessibleWindow, ArrowPairsReadAsTheirLetterAndNamesFollowTheDirection) {
  ASSERT_NE(FForm, nullptr) << FBackend->LastError;
  F().Show();
  TAccessibleInfo key = AccessibleInfo(*F().UpDown2);
  // The arrow pair's value is the position, and the test expects ValueText to be that position
  // read as a letter: 67 is C and 68 is D.
  EXPECT_EQ(key.Value, 67);
  EXPECT_EQ(key.ValueText, "C");
  EXPECT_EQ(key.Minimum, 65);
  EXPECT_EQ(key.Maximum, 90);
  F().UpDown2->ArrowPressed(btNext);
  key = AccessibleInfo(*F().UpDown2);
  EXPECT_EQ(key.Value, 68);
  EXPECT_EQ(key.ValueText, "D");
  // Choosing the second direction swaps the names: UpDown1 is now called Ciphertext and Edit3 is
  // called Plaintext.
  F().RadioGroup1->UserSelected(1);
  EXPECT_EQ(AccessibleName(*F().UpDown1), "Ciphertext");
  EXPECT_EQ(AccessibleName(*F().Edit3), "Plaintext");
}

TEST_F(AccessibleWindow, OkAnnouncesTheResultStepsDoNot) {
  ASSERT_NE(FForm, nullptr) << FBackend->LastError;
  F().Show();
  F().UpDown2->ArrowPressed(btNext);  // the key's box and the shift change: read as the arrows' value
  F().UpDown1->ArrowPressed(btNext);
  // Neither arrow step has been announced yet, even though both changed what their boxes show.
  EXPECT_EQ(FBackend->Announcements, std::vector<std::string>{});
  F().BitBtn1->Press();  // B with key D: E
  EXPECT_EQ(FBackend->Announcements, std::vector<std::string>{"Ciphertext: E"});
  F().BitBtn2->Press();  // Retry writes no box
  F().UpDown1->ArrowPressed(btPrev);
  F().UpDown2->ArrowPressed(btPrev);
  // The direction changes before OK, so the next result is announced under the Plaintext name.
  F().RadioGroup1->UserSelected(1);
  F().BitBtn1->Press();  // A with key C, decrypt: Y
  F().BitBtn2->Press();
  F().RadioGroup1->UserSelected(0);
  F().BitBtn1->Press();  // A with key C: C, the starting letter, still told
  // The announcements pile up in order, one for each OK; Retry and the arrow steps add none.
  EXPECT_EQ(FBackend->Announcements, (std::vector<std::string>{"Ciphertext: E", "Plaintext: Y", "Ciphertext: C"}));
}

}  // namespace
