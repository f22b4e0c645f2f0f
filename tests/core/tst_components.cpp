// The component layer's core on the headless backend: ownership, and the
// window system's rules that every backend gets from the core (arrow steps,
// Enter, accelerators, the focus leaving a disabled control), fed with the
// raw input a backend reports.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "vcl/application.h"
#include "vcl/bit_btn.h"
#include "vcl/edit.h"
#include "vcl/form.h"
#include "vcl/form_reader.h"
#include "vcl/group_box.h"
#include "vcl/headless_backend.h"
#include "vcl/radio_group.h"
#include "vcl/up_down.h"

using namespace vcl;

namespace {

// Counts how often it is freed.
class TCounted : public TComponent {
 public:
  // Keeps a reference to the caller's counter, so that counter must outlive every TCounted that
  // uses it.
  TCounted(TComponent* owner, int& freed) : TComponent(owner), FFreed(freed) {}
  ~TCounted() override { ++FFreed; }

 private:
  int& FFreed;
};

// Edit1 spans 10 to 35, and UpDown1 starts at 35, so the arrow pair sits against the box. Edit1 is
// disabled and so is no tab stop. BitBtn1's kind makes it the button that Enter falls back to, and
// BitBtn2 answers to Alt+W. The OnClick names are looked up in Methods.
const char* const kPanelForm =
    "object PanelForm: TPanelForm\n"
    "  Width = 300\n  Height = 200\n"
    "  object Box: TGroupBox\n"
    "    Left = 4\n    Top = 4\n    Width = 290\n    Height = 190\n"
    "    object Edit1: TEdit\n"
    "      Left = 10\n      Top = 10\n      Width = 25\n      Height = 26\n      Enabled = False\n"
    "    end\n"
    "    object UpDown1: TUpDown\n"
    "      Left = 35\n      Top = 10\n      Width = 17\n      Height = 25\n"
    "      Min = 65\n      Max = 90\n      Position = 65\n"
    "      OnClick = Stepped\n"
    "    end\n"
    "    object RadioGroup1: TRadioGroup\n"
    "      Left = 10\n      Top = 50\n      Width = 100\n      Height = 60\n"
    "      Items.Strings = (\n        'One'\n        'Two')\n"
    "      ItemIndex = 0\n"
    "      OnClick = Picked\n"
    "    end\n"
    "    object BitBtn1: TBitBtn\n"
    "      Left = 150\n      Top = 10\n      Width = 100\n      Height = 25\n"
    "      Kind = bkOK\n      OnClick = Ok\n"
    "    end\n"
    "    object BitBtn2: TBitBtn\n"
    "      Left = 150\n      Top = 40\n      Width = 100\n      Height = 25\n"
    "      Kind = bkRetry\n      OnClick = Retry\n"
    "    end\n"
    "  end\n"
    "end\n";

// A small window on the headless backend, its handlers counting.
class TPanelForm : public TForm {
 public:
  TGroupBox* Box = nullptr;
  TEdit* Edit1 = nullptr;
  TUpDown* UpDown1 = nullptr;
  TRadioGroup* RadioGroup1 = nullptr;
  TBitBtn* BitBtn1 = nullptr;
  TBitBtn* BitBtn2 = nullptr;
  // Counts of the Ok, Retry and Picked handler calls.
  int Oks = 0, Retries = 0, Picks = 0;
  std::vector<int> Steps;  // the position each event saw, negative for down

  // Fields ties each object name in the text to a member pointer, and Methods ties each handler
  // name to a lambda.
  explicit TPanelForm(TComponent* owner) : TForm(owner) { ReadForm(*this, "TEST", kPanelForm); }
  std::string ClassName() const override { return "TPanelForm"; }
  // Each lambda captures this, so a handler is valid only while the form lives. Stepped records
  // the position after the step, negative for the down arrow: a step up to 66 records 66, and a
  // step down to 65 records -65.
  std::vector<TMethodEntry> Methods() override {
    return {{"Ok", TNotifyEvent([this](TObject*) { ++Oks; })},
            {"Retry", TNotifyEvent([this](TObject*) { ++Retries; })},
            {"Picked", TNotifyEvent([this](TObject*) { ++Picks; })},
            {"Stepped", TUDClickEvent([this](TObject*, TUDBtnType b) {
               Steps.push_back((b == btNext ? 1 : -1) * UpDown1->Position());
             })}};
  }
  std::vector<TFieldEntry> Fields() override {
    return {Field("Box", Box),         Field("Edit1", Edit1),
            Field("UpDown1", UpDown1), Field("RadioGroup1", RadioGroup1),
            Field("BitBtn1", BitBtn1), Field("BitBtn2", BitBtn2)};
  }
};

class Components : public testing::Test {
 protected:
  // The form is shown at once, so by the time a test starts the first tab stop has the focus.
  Components() : FApp(std::make_unique<THeadlessBackend>()) {
    FApp.CreateForm(FForm);
    FForm->Show();
  }
  // The cast holds because the constructor always hands a THeadlessBackend to the application.
  THeadlessBackend& Backend() { return static_cast<THeadlessBackend&>(FApp.Backend()); }

  TApplication FApp;
  TPanelForm* FForm = nullptr;
};

// Freeing an owned component early takes it off its owner's list, so the owner does not free it a
// second time. The count ends at 3: the early one, the owner, and the one the owner freed.
TEST(Ownership, AnOwnerFreesWhatItOwns) {
  int freed = 0;
  auto* owner = new TCounted(nullptr, freed);
  new TCounted(owner, freed);  // owned
  auto* early = new TCounted(owner, freed);
  EXPECT_EQ(owner->ComponentCount(), 2);
  delete early;  // leaves its owner's list
  EXPECT_EQ(owner->ComponentCount(), 1);
  EXPECT_EQ(freed, 1);
  delete owner;
  EXPECT_EQ(freed, 3);
}

// The refused SetName leaves the first holder of the name as the one FindComponent returns.
TEST(Ownership, NamesAreUniqueWithinAnOwner) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);  // owned
  a->SetName("Edit1");
  auto* b = new TComponent(&owner);  // owned
  EXPECT_THROW(b->SetName("Edit1"), std::invalid_argument);
  EXPECT_EQ(owner.FindComponent("Edit1"), a);
}

// CreateForm keeps the address of the caller's pointer and nulls it whenever the form is freed,
// whether Run frees it or it is deleted by hand.
TEST(Ownership, AFormReferenceIsClearedWithItsForm) {
  TPanelForm* kept = nullptr;
  {
    TApplication app(std::make_unique<THeadlessBackend>());
    app.CreateForm(kept);
    ASSERT_NE(kept, nullptr);
    app.Run();  // no loop on this backend: frees the forms at once
    EXPECT_EQ(kept, nullptr);
    TPanelForm* second = nullptr;
    app.CreateForm(second);
    delete second;  // freed by hand before the application
    EXPECT_EQ(second, nullptr);
  }
}

// A copy starts without OnChange, so changing the copy calls nobody. Assigning the copy to the
// original then fires the original's own callback once.
TEST(Fonts, ACopyDoesNotTakeTheOriginalsCallback) {
  int calls = 0;
  TFont original;
  original.OnChange = [&] { ++calls; };
  TFont copy(original);
  copy.SetHeight(-20);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(copy.Height(), -20);
  EXPECT_FALSE(copy.OnChange);
  original = copy;  // assigning to a font is a change of that font
  EXPECT_EQ(calls, 1);
}

// One arrow press: the range, start, step and wrap setting, the button pressed, and the position
// and event expected afterwards.
struct TArrowCase {
  const char* Name;
  int Min, Max, Position, Increment;
  bool Wrap;
  TUDBtnType Button;
  int Expected;
  bool Event;
};
// Makes gtest print only the case's name in its messages.
void PrintTo(const TArrowCase& c, std::ostream* os) { *os << c.Name; }
class UpDownRules : public testing::TestWithParam<TArrowCase> {};

TEST_P(UpDownRules, OneStepWithinTheRangeAndAnEventOnlyForAChange) {
  const TArrowCase& c = GetParam();
  TUpDown upDown(nullptr);
  upDown.SetMin(c.Min);
  upDown.SetMax(c.Max);
  upDown.SetIncrement(c.Increment);
  upDown.SetWrap(c.Wrap);
  upDown.SetPosition(c.Position);
  int seen = -1, events = 0;
  // Reading Position inside the handler checks that the event comes after the step, not before it.
  upDown.OnClick = [&](TObject*, TUDBtnType b) {
    ++events;
    seen = upDown.Position();  // already the new position
    EXPECT_EQ(b, c.Button);
  };
  EXPECT_EQ(upDown.ArrowPressed(c.Button), c.Event);
  EXPECT_EQ(upDown.Position(), c.Expected);
  EXPECT_EQ(events, c.Event ? 1 : 0);
  if (c.Event) {
    EXPECT_EQ(seen, c.Expected);
  }
}

// With increment 5, a press from 8 would land on 13, past 10, so the position stays at 8 and no
// event fires. With Min 90 above Max 65, the up arrow takes 70 to 69.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpDownRules,
    testing::Values(TArrowCase{"up", 65, 90, 65, 1, false, btNext, 66, true},
                    TArrowCase{"down", 65, 90, 70, 1, false, btPrev, 69, true},
                    TArrowCase{"up_at_the_top", 65, 90, 90, 1, false, btNext, 90, false},
                    TArrowCase{"down_at_the_bottom", 65, 90, 65, 1, false, btPrev, 65, false},
                    TArrowCase{"wraps_at_the_top", 65, 90, 90, 1, true, btNext, 65, true},
                    TArrowCase{"wraps_at_the_bottom", 65, 90, 65, 1, true, btPrev, 90, true},
                    TArrowCase{"increment_past_the_end_stays", 0, 10, 8, 5, false, btNext, 8, false},
                    TArrowCase{"min_above_max_up_still_lowers", 90, 65, 70, 1, false, btNext, 69, true}),
    [](const testing::TestParamInfo<TArrowCase>& info) { return std::string(info.param.Name); });

// Going from 65 to 68 takes three single steps, and each step fires Stepped: 66, 67, 68. Targets
// outside 65 to 90 are refused and nothing changes. Going back to 67 is one step down, recorded as
// -67.
TEST_F(Components, AValueRequestedIsTakenStepByStepOrRefused) {
  EXPECT_TRUE(FForm->UpDown1->ValueRequested(68));
  EXPECT_EQ(FForm->Steps, (std::vector<int>{66, 67, 68}));
  EXPECT_FALSE(FForm->UpDown1->ValueRequested(100));
  EXPECT_FALSE(FForm->UpDown1->ValueRequested(64));
  EXPECT_TRUE(FForm->UpDown1->ValueRequested(67));
  EXPECT_EQ(FForm->Steps.back(), -67);
  EXPECT_EQ(FForm->UpDown1->Position(), 67);
}

// Edit1 ends at 35, where UpDown1 begins. Moving UpDown1 to 60 leaves a gap, so it no longer finds
// a box.
TEST_F(Components, TheUpDownFindsTheBoxItSitsAgainst) {
  EXPECT_EQ(FForm->UpDown1->DisplayBox(), FForm->Edit1);
  FForm->UpDown1->SetLeft(60);
  EXPECT_EQ(FForm->UpDown1->DisplayBox(), nullptr);
}

// Enter presses the focused button if there is one. Otherwise it presses the default button,
// BitBtn1, which also sets ModalResult to mrOk. With that button disabled, Enter is still used but
// presses nothing.
TEST_F(Components, EnterPressesTheFocusedButtonElseTheDefault) {
  FForm->SetActiveControl(FForm->BitBtn2);
  EXPECT_TRUE(FForm->KeyDown(vkReturn, 0));
  EXPECT_EQ(FForm->Retries, 1);
  EXPECT_EQ(FForm->Oks, 0);
  FForm->SetActiveControl(FForm->UpDown1);
  EXPECT_TRUE(FForm->KeyDown(vkReturn, 0));
  EXPECT_EQ(FForm->Oks, 1);
  EXPECT_EQ(FForm->ModalResult(), mrOk);
  FForm->BitBtn1->SetEnabled(false);
  EXPECT_TRUE(FForm->KeyDown(vkReturn, 0));
  EXPECT_EQ(FForm->Oks, 1);
  // Alt+Enter and Ctrl+Enter are not Enter.
  FForm->BitBtn1->SetEnabled(true);
  EXPECT_FALSE(FForm->KeyDown(vkReturn, ssAlt));
  EXPECT_FALSE(FForm->KeyDown(vkReturn, ssCtrl));
  EXPECT_EQ(FForm->Oks, 1);
}

// Alt+W presses BitBtn2 and leaves the focus on UpDown1. Alt+Q matches no button and is not used.
// A disabled button, or one inside a disabled Box, takes neither the accelerator nor a click.
TEST_F(Components, AnAcceleratorPressesItsEnabledButtonWithoutMovingTheFocus) {
  FForm->SetActiveControl(FForm->UpDown1);
  EXPECT_TRUE(FForm->KeyDown('W', ssAlt));
  EXPECT_EQ(FForm->Retries, 1);
  EXPECT_EQ(FForm->ActiveControl(), FForm->UpDown1);
  EXPECT_TRUE(FForm->KeyDown('W', 0));  // the letter alone is swallowed, and no accelerator
  EXPECT_EQ(FForm->Retries, 1);
  EXPECT_FALSE(FForm->KeyDown('Q', ssAlt));
  FForm->BitBtn2->SetEnabled(false);
  EXPECT_TRUE(FForm->KeyDown('W', ssAlt));  // used, but presses nothing
  FForm->BitBtn2->Press();                  // nor does a click
  EXPECT_EQ(FForm->Retries, 1);
  FForm->BitBtn2->SetEnabled(true);
  FForm->Box->SetEnabled(false);  // a disabled parent disables its children's input
  FForm->KeyDown('W', ssAlt);
  FForm->BitBtn2->Press();
  EXPECT_EQ(FForm->Retries, 1);
}

// The focus is dropped when its control is disabled, when a parent is hidden, or when it is
// deleted. In none of these cases does it move to another control.
TEST_F(Components, TheFocusLeavesAControlThatIsDisabledHiddenOrFreed) {
  FForm->SetActiveControl(FForm->BitBtn1);
  EXPECT_EQ(FForm->ActiveControl(), FForm->BitBtn1);
  FForm->BitBtn1->SetEnabled(false);
  EXPECT_EQ(FForm->ActiveControl(), nullptr);
  // A disabled control cannot be given the focus either.
  FForm->SetActiveControl(FForm->BitBtn1);
  EXPECT_EQ(FForm->ActiveControl(), nullptr);

  FForm->SetActiveControl(FForm->BitBtn2);
  FForm->Box->SetVisible(false);  // hiding the parent takes its children's focus
  EXPECT_EQ(FForm->ActiveControl(), nullptr);
  FForm->Box->SetVisible(true);

  FForm->SetActiveControl(FForm->UpDown1);
  delete FForm->UpDown1;  // owned by the form, freed early by hand
  EXPECT_EQ(FForm->ActiveControl(), nullptr);
}

// From 65, up gives 66 and down gives back 65. The second down finds the bottom, so only two steps
// are recorded.
TEST_F(Components, ArrowKeysStepOnlyAFocusedUpDown) {
  FForm->SetActiveControl(FForm->BitBtn1);
  EXPECT_FALSE(FForm->KeyDown(vkUp, 0));
  FForm->SetActiveControl(FForm->UpDown1);
  EXPECT_TRUE(FForm->KeyDown(vkUp, 0));
  EXPECT_TRUE(FForm->KeyDown(vkDown, 0));
  EXPECT_TRUE(FForm->KeyDown(vkDown, 0));  // at the bottom: used, no event
  EXPECT_EQ(FForm->Steps, (std::vector<int>{66, -65}));
}

// Home and End go the road of the arrows: one step, one event, each.
TEST_F(Components, HomeAndEndTakeOnlyAFocusedUpDownToItsEnds) {
  FForm->SetActiveControl(FForm->BitBtn1);
  EXPECT_FALSE(FForm->KeyDown(vkHome, 0));
  EXPECT_FALSE(FForm->KeyDown(vkEnd, 0));
  FForm->SetActiveControl(FForm->UpDown1);
  FForm->UpDown1->ValueRequested(67);
  FForm->Steps.clear();
  EXPECT_TRUE(FForm->KeyDown(vkHome, 0));
  EXPECT_EQ(FForm->Steps, (std::vector<int>{-66, -65}));
  EXPECT_TRUE(FForm->KeyDown(vkHome, 0));  // there already: used, no event
  EXPECT_EQ(FForm->Steps.size(), 2u);
  FForm->Steps.clear();
  EXPECT_TRUE(FForm->KeyDown(vkEnd, 0));
  ASSERT_EQ(FForm->Steps.size(), 25u);
  EXPECT_EQ(FForm->Steps.front(), 66);
  EXPECT_EQ(FForm->Steps.back(), 90);
  EXPECT_EQ(FForm->UpDown1->Position(), 90);
  // With a modifier the keys are not the arrows'.
  EXPECT_FALSE(FForm->KeyDown(vkHome, ssCtrl));
  EXPECT_FALSE(FForm->KeyDown(vkEnd, ssAlt));
  EXPECT_EQ(FForm->UpDown1->Position(), 90);
}

// Picking the item already chosen raises no event. Index 5 lies past the two items and is ignored.
// A disabled group ignores any pick, so ItemIndex stays 1 and Picks stays 1.
TEST_F(Components, ARadioGroupRaisesItsEventOnlyForANewItem) {
  FForm->RadioGroup1->UserSelected(0);
  EXPECT_EQ(FForm->Picks, 0);
  FForm->RadioGroup1->UserSelected(1);
  EXPECT_EQ(FForm->Picks, 1);
  EXPECT_EQ(FForm->RadioGroup1->ItemIndex(), 1);
  FForm->RadioGroup1->UserSelected(5);
  FForm->RadioGroup1->SetEnabled(false);
  FForm->RadioGroup1->UserSelected(0);
  EXPECT_EQ(FForm->Picks, 1);
  EXPECT_EQ(FForm->RadioGroup1->ItemIndex(), 1);
}

// Disabled Edit1 never appears in the chain. TabOrder 0 puts BitBtn2 first, and TabStop false
// drops RadioGroup1. With true the size is 4, so RadioGroup1 counts again while Edit1 is still
// left out.
TEST_F(Components, TheFocusChainFollowsTabOrderAndTabStops) {
  const auto names = [&] {
    std::vector<std::string> out;
    for (TWinControl* c : FForm->FocusChain()) out.push_back(c->Name());
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"UpDown1", "RadioGroup1", "BitBtn1", "BitBtn2"}));
  FForm->BitBtn2->SetTabOrder(0);
  FForm->RadioGroup1->SetTabStop(false);
  EXPECT_EQ(names(), (std::vector<std::string>{"BitBtn2", "UpDown1", "BitBtn1"}));
  EXPECT_EQ(FForm->FocusChain(true).size(), 4u);
}

// Moving the button to the form gives it a new, non-null peer and takes its focus away. A press
// still reaches the Ok handler.
TEST_F(Components, AControlMovedToAnotherParentGetsANewPeerThere) {
  TControlPeer* before = FForm->BitBtn1->Peer();
  ASSERT_NE(before, nullptr);
  FForm->SetActiveControl(FForm->BitBtn1);
  FForm->BitBtn1->SetParent(FForm);
  EXPECT_NE(FForm->BitBtn1->Peer(), nullptr);
  EXPECT_EQ(FForm->BitBtn1->Parent(), FForm);
  EXPECT_EQ(FForm->ActiveControl(), nullptr);
  FForm->BitBtn1->Press();
  EXPECT_EQ(FForm->Oks, 1);
}

// The handler throws while the step is delivered. The error box gets the message with a full stop
// added and the title headless. A press made while the box is up is refused, and the position
// stays at 66, the step that threw. Once the box is gone, ShowingError is false again.
TEST_F(Components, AHeldArrowStopsWhileAnErrorBoxIsUp) {
  bool steppedDuringBox = true;
  Backend().WhileErrorShown = [&] { steppedDuringBox = FForm->UpDown1->ArrowPressed(btNext); };
  FForm->UpDown1->OnClick = [](TObject*, TUDBtnType) { throw std::runtime_error("Kaputt"); };
  Backend().Deliver([&] { FForm->UpDown1->ArrowPressed(btNext); });
  EXPECT_EQ(Backend().LastError, "Kaputt.");
  EXPECT_EQ(Backend().LastErrorTitle, "headless");
  EXPECT_FALSE(steppedDuringBox);
  EXPECT_EQ(FForm->UpDown1->Position(), 66);
  EXPECT_FALSE(FApp.ShowingError());
}

// The title an application has until it is given one: the program file's
// name without its directory and extensions, capitalised as a word.
struct TTitleCase {
  // The program path given, and the title expected from it.
  const char* Name;
  const char* Path;
  const char* Title;
};
void PrintTo(const TTitleCase& c, std::ostream* os) { *os << c.Name; }
class DefaultTitles : public testing::TestWithParam<TTitleCase> {};

TEST_P(DefaultTitles, IsTheProgramsNameAsAWord) { EXPECT_EQ(vcl::DefaultTitle(GetParam().Path), GetParam().Title); }

// An all-lower-case name stays as it is, while CAESAR and MyProg become Caesar and Myprog.
// Everything from the file name's first full stop on is dropped, and dots in directory names do
// not count.
INSTANTIATE_TEST_SUITE_P(Cases, DefaultTitles,
                         testing::Values(TTitleCase{"plain", "/usr/bin/caesar", "caesar"},
                                         TTitleCase{"capitals_and_extension", "/opt/x/CAESAR.EXE", "Caesar"},
                                         TTitleCase{"first_full_stop_on_goes", "/home/a.b/Caesar.tar.gz", "Caesar"},
                                         TTitleCase{"mixed_case", "MyProg", "Myprog"},
                                         TTitleCase{"windows_path", "C:\\Programme\\x.y\\CAESAR.EXE", "Caesar"},
                                         TTitleCase{"name_starting_with_a_full_stop", "/tmp/.hidden", ""}),
                         [](const testing::TestParamInfo<TTitleCase>& info) { return std::string(info.param.Name); });

// A form that cannot be read leaves no form and no main form, and the application owns no
// components. The box shows the message with a full stop, while stderr gets it with the prefix
// headless: and no full stop. The exit code is 1, and Run keeps it at 1.
TEST(Start, AMainFormThatCannotBeMadeIsReportedAndEndsWithCodeOne) {
  auto backend = std::make_unique<THeadlessBackend>();  // holds no resources
  THeadlessBackend& seen = *backend;
  TApplication app(std::move(backend));
  class TMissing : public TForm {
   public:
    explicit TMissing(TComponent* owner) : TForm(owner) { ReadFormResource(*this, "TMISSING"); }
    std::string ClassName() const override { return "TMissing"; }
  };
  TMissing* form = nullptr;
  testing::internal::CaptureStderr();
  app.CreateForm(form);
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(form, nullptr);
  EXPECT_EQ(app.MainForm(), nullptr);
  EXPECT_EQ(app.ComponentCount(), 0);
  const std::string message = "Form resource \"TMISSING\", control TMissing: the program holds no such resource";
  EXPECT_EQ(seen.LastError, message + ".");
  EXPECT_EQ(seen.LastErrorTitle, "headless");
  EXPECT_EQ(printed, "headless: " + message + "\n");
  EXPECT_EQ(app.ExitCode(), 1);
  app.Run();  // shows nothing, runs no loop
  EXPECT_EQ(app.ExitCode(), 1);
}

// Tab walks forward through the stops and wraps from BitBtn2 to UpDown1, and Shift+Tab walks back.
TEST_F(Components, TabGoesRoundTheStopsAndOnFromWhereTheFocusRested) {
  ASSERT_EQ(FForm->ActiveControl(), FForm->UpDown1);  // shown: the first stop has it
  struct TCase {
    TShiftState Shift;
    const char* Expected;
  };
  const TCase round[] = {{0, "RadioGroup1"}, {0, "BitBtn1"},       {0, "BitBtn2"},
                         {0, "UpDown1"},     {ssShift, "BitBtn2"}, {ssShift, "BitBtn1"}};
  for (const TCase& c : round) {
    EXPECT_TRUE(FForm->KeyDown(vkTab, c.Shift));
    ASSERT_NE(FForm->ActiveControl(), nullptr);
    EXPECT_EQ(FForm->ActiveControl()->Name(), c.Expected);
  }
  // OK disables itself: the focus goes to nobody, and Tab goes on from OK.
  FForm->BitBtn1->SetEnabled(false);
  ASSERT_EQ(FForm->ActiveControl(), nullptr);
  // FocusRest remembers BitBtn1 after the focus is dropped, so Tab and Shift+Tab carry on from
  // there. Enter presses nothing, because the default button is the disabled one.
  EXPECT_EQ(FForm->FocusRest(), FForm->BitBtn1);
  EXPECT_TRUE(FForm->KeyDown(vkReturn, 0));  // presses nothing
  EXPECT_EQ(FForm->Oks + FForm->Retries, 0);
  FForm->KeyDown(vkTab, 0);
  EXPECT_EQ(FForm->ActiveControl(), FForm->BitBtn2);
  // Backwards from a rest, too; a greyed control is passed over.
  FForm->BitBtn2->SetEnabled(false);
  // The rest is now the disabled BitBtn2. Shift+Tab passes over the disabled BitBtn1 and lands on
  // RadioGroup1.
  FForm->KeyDown(vkTab, ssShift);
  EXPECT_EQ(FForm->ActiveControl(), FForm->RadioGroup1);
  // Ctrl+Tab and Alt+Tab are not Tab.
  EXPECT_FALSE(FForm->KeyDown(vkTab, ssCtrl));
  EXPECT_FALSE(FForm->KeyDown(vkTab, ssAlt));
  EXPECT_EQ(FForm->ActiveControl(), FForm->RadioGroup1);
}

TEST_F(Components, AFreedControlLeavesNoRestBehind) {
  FForm->SetActiveControl(FForm->BitBtn2);
  // Deleting the focused control clears both the focus and the rest. Nulling the field keeps the
  // fixture from holding a freed pointer.
  delete FForm->BitBtn2;  // owned by the form, freed early by hand
  FForm->BitBtn2 = nullptr;
  EXPECT_EQ(FForm->ActiveControl(), nullptr);
  EXPECT_EQ(FForm->FocusRest(), nullptr);
  FForm->KeyDown(vkTab, 0);  // from nowhere: the first stop
  EXPECT_EQ(FForm->ActiveControl(), FForm->UpDown1);
}

// Plain and shifted letters and digits are taken as used, whatever has the focus. None of them
// moves the focus, presses a button or closes the form.
TEST_F(Components, PlainLettersAndDigitsAreSwallowedAndPressNothing) {
  for (TWinControl* focus : {static_cast<TWinControl*>(FForm->BitBtn1), static_cast<TWinControl*>(FForm->BitBtn2),
                             static_cast<TWinControl*>(FForm->UpDown1)}) {
    FForm->SetActiveControl(focus);
    for (TKey key : {TKey('C'), TKey('W'), TKey('O'), TKey('0'), TKey('9')}) {
      EXPECT_TRUE(FForm->KeyDown(key, 0)) << char(key);
      EXPECT_TRUE(FForm->KeyDown(key, ssShift)) << char(key);
    }
    EXPECT_EQ(FForm->ActiveControl(), focus);
  }
  EXPECT_EQ(FForm->Oks + FForm->Retries + FForm->Picks, 0);
  EXPECT_TRUE(FForm->Showing());
  // Escape goes unused because no button on this form cancels.
  EXPECT_FALSE(FForm->KeyDown(vkEscape, 0));  // no cancel button: not used
}

// The one list of the keys a form takes, which every backend asks before it
// hands a key over; the rest are the toolkit's.
struct TKeyCase {
  // The key and modifiers tried, and whether TakesKey should accept them.
  const char* Name;
  TKey Key;
  TShiftState Shift;
  bool Taken;
};
void PrintTo(const TKeyCase& c, std::ostream* os) { *os << c.Name; }
// Combines the shown-form fixture with a TKeyCase parameter.
class FormKeys : public Components, public testing::WithParamInterface<TKeyCase> {};

// TakesKey is static, so it needs no form. For each refused key the test also checks that KeyDown
// returns false on three different focused controls, and that no handler runs and the focus stays.
TEST_P(FormKeys, TheFormTakesTheKeysOfItsRulesAndUsesNoOther) {
  const TKeyCase& c = GetParam();
  EXPECT_EQ(TForm::TakesKey(c.Key, c.Shift), c.Taken);
  if (c.Taken) return;
  // Refused, a key is never used, wherever the focus is.
  for (TWinControl* focus : {static_cast<TWinControl*>(FForm->BitBtn2), static_cast<TWinControl*>(FForm->UpDown1),
                             static_cast<TWinControl*>(FForm->RadioGroup1)}) {
    FForm->SetActiveControl(focus);
    EXPECT_FALSE(FForm->KeyDown(c.Key, c.Shift)) << focus->Name();
    EXPECT_EQ(FForm->ActiveControl(), focus);
  }
  EXPECT_EQ(FForm->Oks + FForm->Retries + FForm->Picks, 0);
  EXPECT_TRUE(FForm->Steps.empty());
}

// Alt together with Ctrl is refused like Ctrl alone. Letters are taken only as upper-case codes,
// since the code w is refused while W is taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormKeys,
    testing::Values(TKeyCase{"tab", vkTab, 0, true}, TKeyCase{"shift_tab", vkTab, ssShift, true},
                    TKeyCase{"ctrl_tab", vkTab, ssCtrl, false}, TKeyCase{"alt_tab", vkTab, ssAlt, false},
                    TKeyCase{"enter", vkReturn, 0, true}, TKeyCase{"shift_enter", vkReturn, ssShift, true},
                    TKeyCase{"ctrl_enter", vkReturn, ssCtrl, false}, TKeyCase{"alt_enter", vkReturn, ssAlt, false},
                    TKeyCase{"up", vkUp, 0, true}, TKeyCase{"down", vkDown, 0, true},
                    TKeyCase{"alt_up", vkUp, ssAlt, false}, TKeyCase{"ctrl_down", vkDown, ssCtrl, false},
                    TKeyCase{"home", vkHome, 0, true}, TKeyCase{"end", vkEnd, 0, true},
                    TKeyCase{"ctrl_home", vkHome, ssCtrl, false}, TKeyCase{"escape", vkEscape, 0, false},
                    TKeyCase{"shift_escape", vkEscape, ssShift, false}, TKeyCase{"space", vkSpace, 0, false},
                    TKeyCase{"letter", 'W', 0, true}, TKeyCase{"shift_letter", 'W', ssShift, true},
                    TKeyCase{"alt_letter", 'W', ssAlt, true}, TKeyCase{"alt_shift_letter", 'W', ssAlt | ssShift, true},
                    TKeyCase{"ctrl_letter", 'W', ssCtrl, false}, TKeyCase{"altgr_letter", 'W', ssAlt | ssCtrl, false},
                    TKeyCase{"digit", '0', 0, true}, TKeyCase{"alt_digit", '9', ssAlt, true},
                    TKeyCase{"lower_case_code", 'w', 0, false}, TKeyCase{"f4", 115, 0, false},
                    TKeyCase{"alt_f4", 115, ssAlt, false}, TKeyCase{"no_key", 0, 0, false}),
    [](const testing::TestParamInfo<TKeyCase>& info) { return std::string(info.param.Name); });

// A hidden Box makes the accelerator unused, so KeyDown returns false. With the disabled Box
// above, it was used but pressed nothing.
TEST_F(Components, AButtonInAHiddenBoxHasNoAccelerator) {
  FForm->Box->SetVisible(false);
  EXPECT_FALSE(FForm->KeyDown('W', ssAlt));
  EXPECT_EQ(FForm->Retries, 0);
  FForm->Box->SetVisible(true);
  EXPECT_TRUE(FForm->KeyDown('W', ssAlt));
  EXPECT_EQ(FForm->Retries, 1);
}

// The frame sits on the focused button, or else on the default button. If Enter would press
// nothing, no button has the frame. FocusReported moves the focus just as SetActiveControl does.
TEST_F(Components, TheDefaultFrameIsOnTheButtonEnterPresses) {
  const auto framed = [&] {
    std::vector<std::string> out;
    for (TBitBtn* b : {FForm->BitBtn1, FForm->BitBtn2})
      if (b->DefaultFrame()) out.push_back(b->Name());
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(framed(), V{"BitBtn1"});  // the default button, the focus elsewhere
  FForm->SetActiveControl(FForm->BitBtn2);
  EXPECT_EQ(framed(), V{"BitBtn2"});
  FForm->FocusReported(FForm->UpDown1);
  EXPECT_EQ(framed(), V{"BitBtn1"});
  FForm->BitBtn1->SetEnabled(false);  // Enter presses nothing: no frame
  EXPECT_EQ(framed(), V{});
  EXPECT_EQ(FForm->EnterTarget(), nullptr);
  FForm->BitBtn1->SetEnabled(true);
  EXPECT_EQ(framed(), V{"BitBtn1"});
  EXPECT_EQ(FForm->EnterTarget(), FForm->BitBtn1);
}

TEST_F(Components, AResultWrittenIsAnnouncedButNotAStepsOwnDisplay) {
  // Text set on the arrow pair's own box during its step is not announced.
  FForm->UpDown1->OnClick = [&](TObject*, TUDBtnType) { FForm->Edit1->SetText("B"); };
  FForm->UpDown1->ArrowPressed(btNext);  // the arrows read their box out themselves
  EXPECT_EQ(Backend().Announcements, std::vector<std::string>{});
  // A box no arrow pair reads: told by its caption's name, even unchanged.
  FForm->UpDown1->SetLeft(80);
  FForm->Edit1->SetText("B");
  FForm->Edit1->SetText("B");
  EXPECT_EQ(Backend().Announcements, (std::vector<std::string>{"B", "B"}));  // no caption names it
  // Nothing is told before the window shows.
  FForm->Close();
  FForm->Edit1->SetText("Q");
  EXPECT_EQ(Backend().Announcements.size(), 2u);
}

// A backend that cannot make one kind of control.
class TNoEditBackend : public THeadlessBackend {
 public:
  // The TEdit factory throws, so making any form that has an edit box fails on this backend.
  TNoEditBackend() {
    RegisterPeer<TEdit>([](TEdit&) -> std::unique_ptr<TControlPeer> { throw std::runtime_error("no edit here"); });
  }
};

// A peer that cannot be made frees the form and nulls the caller's pointer. The thrown message
// reaches the box with a full stop and reaches stderr with the headless prefix, and the exit code
// is 1.
TEST(Start, AMainFormWhoseWindowCannotBeMadeIsAFailedStartNotACrash) {
  auto backend = std::make_unique<TNoEditBackend>();
  THeadlessBackend& seen = *backend;
  TApplication app(std::move(backend));
  TPanelForm* form = nullptr;
  testing::internal::CaptureStderr();
  app.CreateForm(form);
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(form, nullptr);  // freed, and the reference cleared with it
  EXPECT_EQ(app.MainForm(), nullptr);
  EXPECT_EQ(app.ComponentCount(), 0);
  EXPECT_EQ(seen.LastError, "no edit here.");
  EXPECT_EQ(printed, "headless: no edit here\n");
  app.Run();
  EXPECT_EQ(app.ExitCode(), 1);
}

// A backend whose error box stays up after ShowError returns, as a page's.
class TLaterBoxBackend : public THeadlessBackend {
 public:
  // The closed callback is kept rather than called, so the application stays in its error state
  // until the test calls Dismiss.
  void ShowError(const std::string& title, const std::string& message, std::function<void()> closed) override {
    LastErrorTitle = title;
    LastError = message;
    Dismiss = std::move(closed);
  }
  std::function<void()> Dismiss;
};

TEST(ErrorBox, IsUpUntilDismissedWhereverTheToolkitReturns) {
  auto backend = std::make_unique<TLaterBoxBackend>();
  TLaterBoxBackend& box = *backend;
  TApplication app(std::move(backend));
  TPanelForm* form = nullptr;
  app.CreateForm(form);
  ASSERT_NE(form, nullptr);
  form->Show();
  form->UpDown1->OnClick = [](TObject*, TUDBtnType) { throw std::runtime_error("Kaputt"); };
  box.Deliver([&] { form->UpDown1->ArrowPressed(btNext); });
  EXPECT_TRUE(app.ShowingError());
  // While the box is up, an arrow press is refused.
  EXPECT_FALSE(form->UpDown1->ArrowPressed(btNext));  // held input stops while it is up
  ASSERT_TRUE(box.Dismiss);
  box.Dismiss();
  EXPECT_FALSE(app.ShowingError());
  form->UpDown1->OnClick = nullptr;
  // After Dismiss, with no throwing handler left, the next press steps again.
  EXPECT_TRUE(form->UpDown1->ArrowPressed(btNext));
}

}  // namespace
