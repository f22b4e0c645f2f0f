#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "form_text_writer.h"
#include "vcl/bit_btn.h"
#include "vcl/class_registry.h"
#include "vcl/edit.h"
#include "vcl/form.h"
#include "vcl/form_error.h"
#include "vcl/form_reader.h"
#include "vcl/form_text.h"
#include "vcl/headless_backend.h"
#include "vcl/label.h"
#include "vcl/panel.h"
#include "vcl/radio_group.h"
#include "vcl/up_down.h"

using namespace vcl;

namespace {

// A form with one field and two handlers, one of each kind.
class TTestForm : public TForm {
 public:
  TEdit* Edit1 = nullptr;
  int Clicks = 0;

  TTestForm() : TForm(nullptr) {}
  std::string ClassName() const override { return "TTestForm"; }
  std::vector<TMethodEntry> Methods() override {
    return {{"Clicked", TNotifyEvent([this](TObject*) { ++Clicks; })},
            {"Stepped", TUDClickEvent([this](TObject*, TUDBtnType) { ++Clicks; })}};
  }
  std::vector<TFieldEntry> Fields() override { return {Field("Edit1", Edit1)}; }
};

// The smallest description that loads, with `inside` added to Edit1 and
// `after` standing after it.
std::string Description(const std::string& inside = "", const std::string& after = "") {
  return "object Form1: TTestForm\n"
         "  object Edit1: TEdit\n" +
         inside + "  end\n" + after + "end\n";
}

template <class C>
C& Named(const TComponent& owner, const char* name) {
  auto* c = dynamic_cast<C*>(owner.FindComponent(name));
  if (!c) throw std::runtime_error(std::string("no ") + typeid(C).name() + " named " + name);
  return *c;
}

std::string Names(const std::vector<TWinControl*>& controls) {
  std::string names;
  for (const TWinControl* c : controls) names += (names.empty() ? "" : " ") + c->Name();
  return names;
}

TEST(FormReader, ReadsAWholeForm) {
  TTestForm form;
  ReadForm(form, "TEST",
           "object Form1: TTestForm\n"
           "  Caption = 'C'#196'SAR-'+\n"
           "    'Chiffrierung'\n"
           "  Font.Height = -11\n"
           "  object Label1: TLabel\n"
           "    FocusControl = Edit1\n"  // named before it exists
           "  end\n"
           "  object Edit1: TEdit\n"
           "    Left = 80\n"
           "    Enabled = False\n"
           "    Font.Name = 'Courier New'\n"
           "    Font.Style = [fsBold, fsItalic]\n"
           "    Text = 'It''s'\n"
           "  end\n"
           "  object RadioGroup1: TRadioGroup\n"
           "    ItemIndex = 1\n"  // before its items, as designers write it
           "    Items.Strings = (\n"
           "      'Encrypt'\n"
           "      'Decrypt')\n"
           "    OnClick = Clicked\n"
           "  end\n"
           "  object UpDown1: TUpDown\n"
           "    Min = 65\n"
           "    Max = 90\n"
           "    Position = 70\n"
           "    OnClick = Stepped\n"
           "  end\n"
           "end\n");
  EXPECT_EQ(form.Name(), "Form1");
  EXPECT_EQ(form.Caption(), "C\xC3\x84SAR-Chiffrierung");
  ASSERT_NE(form.Edit1, nullptr);
  EXPECT_EQ(form.Edit1->Left(), 80);
  EXPECT_FALSE(form.Edit1->Enabled());
  EXPECT_EQ(form.Edit1->Font().Name(), "Courier New");
  EXPECT_EQ(form.Edit1->Font().Style(), FontStyleBit(fsBold) | FontStyleBit(fsItalic));
  EXPECT_FALSE(form.Edit1->ParentFont());
  EXPECT_EQ(form.Edit1->Text(), "It's");
  auto& group = Named<TRadioGroup>(form, "RadioGroup1");
  EXPECT_EQ(group.ItemIndex(), 1);
  EXPECT_EQ(group.Items(), (std::vector<std::string>{"Encrypt", "Decrypt"}));
  group.Click();
  auto& upDown = Named<TUpDown>(form, "UpDown1");
  EXPECT_EQ(upDown.Position(), 70);
  upDown.Click(btNext);
  EXPECT_EQ(form.Clicks, 2);
  EXPECT_EQ(group.Parent(), &form);
  EXPECT_EQ(Named<TLabel>(form, "Label1").FocusControl(), form.Edit1);
}

struct TRejectCase {
  const char* Name;
  std::string Text;
  std::string Message;
};

std::string At(int line, int column, const char* control) {
  return "Form resource \"TEST\", line " + std::to_string(line) + ", column " + std::to_string(column) + ", control " +
         control;
}

// `depth` panels, each inside the one before, one a line.
std::string Nested(int depth) {
  std::string text;
  for (int n = 1; n <= depth; ++n) text += "object Panel" + std::to_string(n) + ": TPanel\n";
  for (int n = 1; n <= depth; ++n) text += "end\n";
  return text;
}

void PrintTo(const TRejectCase& c, std::ostream* os) { *os << c.Name; }

class FormReaderRejects : public testing::TestWithParam<TRejectCase> {};

// Every fault names where it is, and the form is left without any control.
TEST_P(FormReaderRejects, NamesTheFaultAndLeavesNoControl) {
  TTestForm form;
  try {
    ReadForm(form, "TEST", GetParam().Text);
    ADD_FAILURE() << "the description was accepted";
  } catch (const EFormError& e) {
    EXPECT_EQ(e.what(), GetParam().Message);
  }
  EXPECT_EQ(form.ComponentCount(), 0);
  EXPECT_EQ(form.ControlCount(), 0);
  EXPECT_TRUE(form.TabList().empty());
  EXPECT_EQ(form.Edit1, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormReaderRejects,
    testing::Values(
        TRejectCase{"unknown_class", Description("", "  object Button1: TButton\n  end\n"),
                    At(4, 3, "Button1") + ": unknown class TButton"},
        TRejectCase{"base_class_only", Description("", "  object Control1: TWinControl\n  end\n"),
                    At(4, 3, "Control1") + ": unknown class TWinControl"},
        TRejectCase{"unknown_property", Description("    Colour = clRed\n"),
                    At(3, 5, "Edit1") + ", property Colour: TEdit has no property Colour"},
        TRejectCase{"property_of_another_class", Description("    Caption = 'x'\n"),
                    At(3, 5, "Edit1") + ", property Caption: TEdit has no property Caption"},
        TRejectCase{"string_for_a_number", Description("    Left = 'x'\n"),
                    At(3, 12, "Edit1") + ", property Left: expected a number, found a string"},
        TRejectCase{"string_for_a_boolean", Description("    Enabled = 'True'\n"),
                    At(3, 15, "Edit1") + ", property Enabled: expected an identifier, found a string"},
        TRejectCase{"number_out_of_range", Description("", "  object UpDown1: TUpDown\n    Position = 40000\n  end\n"),
                    At(5, 16, "UpDown1") + ", property Position: 40000 is out of range -32768 to 32767"},
        TRejectCase{"not_a_boolean", Description("    Enabled = Yes\n"),
                    At(3, 15, "Edit1") + ", property Enabled: expected True or False, found Yes"},
        TRejectCase{"unknown_button_kind", Description("", "  object BitBtn1: TBitBtn\n    Kind = bkCancel\n  end\n"),
                    At(5, 12, "BitBtn1") + ", property Kind: bkCancel is not a button kind this library draws"},
        TRejectCase{"unknown_font_style", Description("    Font.Style = [fsBold, fsHeavy]\n"),
                    At(3, 18, "Edit1") + ", property Font.Style: fsHeavy is not a font style"},
        TRejectCase{"unknown_handler", Description("", "  object BitBtn1: TBitBtn\n    OnClick = Missing\n  end\n"),
                    At(5, 15, "BitBtn1") + ", property OnClick: TTestForm has no handler Missing"},
        TRejectCase{"handler_of_the_wrong_kind",
                    Description("", "  object UpDown1: TUpDown\n    OnClick = Clicked\n  end\n"),
                    At(5, 15, "UpDown1") + ", property OnClick: handler Clicked does not take a sender and an arrow"},
        TRejectCase{"item_index_past_the_items",
                    Description("",
                                "  object RadioGroup1: TRadioGroup\n    ItemIndex = 2\n    Items.Strings = (\n"
                                "      'a')\n  end\n"),
                    At(5, 17, "RadioGroup1") + ", property ItemIndex: 2 is out of range -1 to 0"},
        TRejectCase{"caption_naming_no_control",
                    Description("", "  object Label1: TLabel\n    FocusControl = Edit9\n  end\n"),
                    At(5, 20, "Label1") + ", property FocusControl: there is no control Edit9"},
        TRejectCase{"caption_naming_a_label",
                    Description("",
                                "  object Label1: TLabel\n  end\n  object Label2: TLabel\n"
                                "    FocusControl = Label1\n  end\n"),
                    At(7, 20, "Label2") + ", property FocusControl: Label1 cannot take the focus"},
        TRejectCase{"missing_equals_sign", Description("    Left 80\n"),
                    At(3, 10, "Edit1") + ", property Left: expected \"=\" after the property name"},
        TRejectCase{"unterminated_string", Description("    Text = 'abc\n"),
                    At(3, 16, "Edit1") + ", property Text: unterminated string"},
        TRejectCase{"missing_end", "object Form1: TTestForm\n  object Edit1: TEdit\n  end\n",
                    At(4, 1, "Form1") + ": missing \"end\" of Form1"},
        TRejectCase{"name_used_twice", Description("", "  object Edit1: TEdit\n  end\n"),
                    At(4, 3, "Edit1") + ": the name Edit1 is used twice"},
        TRejectCase{"name_used_twice_in_another_case", Description("", "  object EDIT1: TEdit\n  end\n"),
                    At(4, 3, "EDIT1") + ": the name EDIT1 is used twice"},
        TRejectCase{"property_set_twice", Description("    Left = 1\n    Top = 2\n    left = 3\n"),
                    At(5, 5, "Edit1") + ", property left: set twice, first at line 3, column 5"},
        TRejectCase{"tab_order_given_twice",
                    Description("    TabOrder = 1\n", "  object Edit2: TEdit\n    TabOrder = 1\n  end\n"),
                    At(6, 16, "Edit2") + ", property TabOrder: 1 is the tab order of Edit1 already"},
        TRejectCase{"two_tab_orders_given_twice",
                    Description("",
                                "  object A: TEdit\n    TabOrder = 2\n  end\n  object B: TEdit\n    TabOrder = 1\n"
                                "  end\n  object C: TEdit\n    TabOrder = 2\n  end\n  object D: TEdit\n"
                                "    TabOrder = 1\n  end\n"),
                    At(11, 16, "C") + ", property TabOrder: 2 is the tab order of A already"},
        TRejectCase{"tab_order_thrice",
                    Description("    TabOrder = 0\n",
                                "  object A: TEdit\n    TabOrder = 0\n  end\n"
                                "  object B: TEdit\n    TabOrder = 0\n  end\n"),
                    At(6, 16, "A") + ", property TabOrder: 0 is the tab order of Edit1 already"},
        TRejectCase{"tab_order_out_of_range", Description("    TabOrder = 32768\n"),
                    At(3, 16, "Edit1") + ", property TabOrder: 32768 is out of range 0 to 32767"},
        TRejectCase{"nested_too_deep", Description("", Nested(100)),
                    At(103, 1, "Panel100") + ": objects nested more than 100 deep"},
        TRejectCase{"label_holding_a_control",
                    Description("", "  object Label1: TLabel\n    object Edit2: TEdit\n    end\n  end\n"),
                    At(5, 5, "Label1") + ": TLabel cannot hold controls"},
        TRejectCase{"description_of_another_form", "object Form1: TForm2\nend\n",
                    At(1, 1, "Form1") + ": the description is of class TForm2, the form is TTestForm"},
        TRejectCase{"field_without_its_control", "object Form1: TTestForm\n  object Edit2: TEdit\n  end\nend\n",
                    At(1, 1, "Form1") + ": no control for the field Edit1 of TTestForm"},
        TRejectCase{"field_with_a_control_of_another_class",
                    "object Form1: TTestForm\n  object Edit1: TLabel\n  end\nend\n",
                    At(1, 1, "Form1") + ": the control Edit1 is not of the class of its field"}),
    [](const testing::TestParamInfo<TRejectCase>& info) { return std::string(info.param.Name); });

// As deep as a description may nest: the form and 99 panels.
TEST(FormReaderLimits, NestsAsDeepAsAllowed) {
  TTestForm form;
  ReadForm(form, "TEST", Description("", Nested(99)));
  const TControl* deepest = &Named<TPanel>(form, "Panel99");
  int depth = 0;
  for (; deepest; deepest = deepest->Parent()) ++depth;
  EXPECT_EQ(depth, 100);
}

// What the old reader got wrong by applying properties in the order written.
TEST(FormReaderOrder, RangeBeforePositionWhereverWritten) {
  for (const char* props : {"Position = 250\n Min = 200\n Max = 300\n", "Max = 300\n Position = 250\n Min = 200\n",
                            "Min = 200\n Max = 300\n Position = 250\n"}) {
    TTestForm form;
    ReadForm(form, "TEST", Description("", std::string("  object UpDown1: TUpDown\n") + props + "  end\n"));
    const auto& upDown = Named<TUpDown>(form, "UpDown1");
    EXPECT_EQ(upDown.Position(), 250) << props;
    EXPECT_EQ(upDown.Min(), 200) << props;
    EXPECT_EQ(upDown.Max(), 300) << props;
  }
}

TEST(FormReaderOrder, TabOrderSettledOnceAllSiblingsExist) {
  struct TCase {
    const char* Children;
    const char* Order;
  } cases[] = {
      {"A 2, B 1, C 0", "C B A Edit1"},
      {"A 0, B 1, C 2", "A B C Edit1"},
      {"A 1, B 2, C 0", "C A B Edit1"},
      {"A 9, B 5, C 7", "B C A Edit1"},  // gaps close up
      // Those that state none follow those that do, as written.
      {"A -, B 1, C 0", "C B Edit1 A"},
      {"A 1, B -, C -", "A Edit1 B C"},
      // One moved to either end, and the stated ones among those that
      // state none.
      {"A 3, B 0, C 1, D 2", "B C D A Edit1"},
      {"A 1, B 2, C 3, D 0", "D A B C Edit1"},
      {"A -, B 0, C -, D 1", "B D Edit1 A C"},
      {"A 4, B 3, C 2, D 1", "D C B A Edit1"},
  };
  for (const TCase& c : cases) {
    std::string children;
    std::istringstream listing(c.Children);
    std::string item;
    while (std::getline(listing, item, ',')) {
      std::istringstream parts(item);
      std::string name, order;
      parts >> name >> order;
      children += "  object " + name + ": TBitBtn\n";
      if (order != "-") children += "    TabOrder = " + order + "\n";
      children += "  end\n";
    }
    TTestForm form;
    ReadForm(form, "TEST", Description("", children));
    EXPECT_EQ(Names(form.TabList()), c.Order) << c.Children;
  }
}

// The same rule on many orders: eight siblings, each stating a tab order of
// its own or none, in a seeded random order; the expected order is the
// rule itself, those that state one sorted, then the others as written.
TEST(FormReaderOrder, TabOrderOfManyShuffledSiblings) {
  std::mt19937 random(20261216);
  for (int round = 0; round < 300; ++round) {
    std::vector<int> values = {0, 1, 2, 3, 4, 5, 6, 7};
    std::shuffle(values.begin(), values.end(), random);
    std::string children;
    std::vector<std::pair<int, std::string>> stated;
    std::string unstated = " Edit1";
    for (int i = 0; i < 8; ++i) {
      const std::string name = "Box" + std::to_string(i);
      children += "  object " + name + ": TEdit\n";
      if (random() % 3 != 0) {
        children += "    TabOrder = " + std::to_string(values[i] * 2) + "\n";
        stated.emplace_back(values[i], name);
      } else {
        unstated += " " + name;
      }
      children += "  end\n";
    }
    std::sort(stated.begin(), stated.end());
    std::string expected;
    for (const auto& [value, name] : stated) expected += (expected.empty() ? "" : " ") + name;
    expected += expected.empty() ? unstated.substr(1) : unstated;
    TTestForm form;
    ReadForm(form, "TEST", Description("", children));
    ASSERT_EQ(Names(form.TabList()), expected) << children;
  }
}

TEST(FormReaderOrder, WrittenCaptionOverridesTheKindsWhereverWritten) {
  for (const char* props : {"Caption = 'Go'\n Kind = bkOK\n", "Kind = bkOK\n Caption = 'Go'\n"}) {
    TTestForm form;
    ReadForm(form, "TEST", Description("", std::string("  object BitBtn1: TBitBtn\n") + props + "  end\n"));
    const auto& button = Named<TBitBtn>(form, "BitBtn1");
    EXPECT_EQ(button.Caption(), "Go") << props;
    EXPECT_EQ(button.Kind(), bkOK) << props;
    EXPECT_TRUE(button.Default()) << props;
  }
}

TEST(FormReaderOrder, TabStopOverridesTheClassDefault) {
  TTestForm form;
  ReadForm(form, "TEST",
           Description("",
                       "  object UpDown1: TUpDown\n    TabStop = False\n    TabOrder = 0\n  end\n"
                       "  object UpDown2: TUpDown\n    TabOrder = 1\n  end\n"
                       "  object BitBtn1: TBitBtn\n    TabOrder = 2\n    TabStop = False\n  end\n"));
  EXPECT_FALSE(Named<TUpDown>(form, "UpDown1").TabStop());
  EXPECT_TRUE(Named<TUpDown>(form, "UpDown2").TabStop());
  EXPECT_EQ(Names(form.FocusChain()), "UpDown2");
  EXPECT_EQ(Names(form.FocusChain(true)), "UpDown1 UpDown2 BitBtn1");
}

// Identifiers in any case: the object and end words, classes, names,
// properties, enumeration values, booleans, handlers and references.
TEST(FormReaderCase, IdentifiersInAnyCase) {
  TTestForm form;
  ReadForm(form, "TEST",
           "OBJECT form1: ttestform\n"
           "  object EDIT1: tedit\n"
           "    ENABLED = false\n"
           "    font.style = [FSBOLD, fsitalic]\n"
           "    Font.Charset = ansi_charset\n"
           "    color = CLRED\n"
           "    TEXT = 'Keeps Its Case'\n"
           "  END\n"
           "  object label1: TLABEL\n"
           "    focuscontrol = edit1\n"
           "  end\n"
           "  object BitBtn1: TBitBtn\n"
           "    kind = BKRETRY\n"
           "    modalresult = MROK\n"
           "    onclick = CLICKED\n"
           "  end\n"
           "  object UpDown1: TUpDown\n"
           "    WRAP = TRUE\n"
           "    OnClick = stepped\n"
           "  end\n"
           "End\n");
  ASSERT_NE(form.Edit1, nullptr);  // the field Edit1 found EDIT1
  EXPECT_EQ(form.Edit1->Name(), "EDIT1");
  EXPECT_FALSE(form.Edit1->Enabled());
  EXPECT_EQ(form.Edit1->Font().Style(), FontStyleBit(fsBold) | FontStyleBit(fsItalic));
  EXPECT_EQ(form.Edit1->Font().Charset(), ANSI_CHARSET);
  EXPECT_EQ(form.Edit1->Color(), TColor(0x0000FF));
  EXPECT_EQ(form.Edit1->Text(), "Keeps Its Case");
  EXPECT_EQ(Named<TLabel>(form, "Label1").FocusControl(), form.Edit1);
  auto& button = Named<TBitBtn>(form, "bitbtn1");
  EXPECT_EQ(button.Kind(), bkRetry);
  EXPECT_EQ(button.ModalResult(), mrOk);
  ASSERT_TRUE(button.OnClick);
  button.OnClick(&button);
  auto& upDown = Named<TUpDown>(form, "UPDOWN1");
  EXPECT_TRUE(upDown.Wrap());
  ASSERT_TRUE(upDown.OnClick);
  upDown.OnClick(&upDown, btNext);
  EXPECT_EQ(form.Clicks, 2);
}

TEST(ComponentNames, CompareWithoutCase) {
  TComponent owner(nullptr);
  auto* edit = new TComponent(&owner);  // owned by `owner`
  edit->SetName("Edit1");
  EXPECT_EQ(owner.FindComponent("edit1"), edit);
  EXPECT_EQ(owner.FindComponent("EDIT1"), edit);
  EXPECT_EQ(owner.FindComponent("Edit2"), nullptr);
  auto* other = new TComponent(&owner);  // owned by `owner`
  EXPECT_THROW(other->SetName("eDIT1"), std::invalid_argument);
  EXPECT_EQ(other->Name(), "");
  edit->SetName("EDIT1");  // its own name in another case clashes with nothing
  EXPECT_EQ(edit->Name(), "EDIT1");
}

// An owner finds its components by name through an index of its own, which
// has to follow every rename and every component freed.
TEST(ComponentNames, FollowRenamesAndFrees) {
  TComponent owner(nullptr);
  auto* first = new TComponent(&owner);  // owned by `owner`
  first->SetName("Edit1");
  first->SetName("Box1");
  EXPECT_EQ(owner.FindComponent("Edit1"), nullptr);
  EXPECT_EQ(owner.FindComponent("box1"), first);
  auto* second = new TComponent(&owner);  // owned by `owner`
  second->SetName("EDIT1");               // the old name is free again
  EXPECT_EQ(owner.FindComponent("Edit1"), second);
  first->SetName("");
  EXPECT_EQ(owner.FindComponent("Box1"), nullptr);
  EXPECT_EQ(owner.FindComponent(""), nullptr);  // nor does the unnamed one answer to ""
  delete second;                                // freed by hand, it takes its name along
  EXPECT_EQ(owner.FindComponent("Edit1"), nullptr);
  auto* third = new TComponent(&owner);  // owned by `owner`
  third->SetName("Edit1");
  EXPECT_EQ(owner.FindComponent("edit1"), third);
  owner.DestroyComponents();
  EXPECT_EQ(owner.FindComponent("Edit1"), nullptr);
  auto* fourth = new TComponent(&owner);  // owned by `owner`
  fourth->SetName("Edit1");               // no clash with a freed one
  EXPECT_EQ(owner.FindComponent("Edit1"), fourth);
}

// A registration fault: a class whose Create makes something else than a
// control.
TEST(ClassRegistry, RefusesAClassThatMakesNoControl) {
  TClassRegistry classes = StandardClasses();
  TClassInfo timer;
  timer.Name = "TTimer";
  timer.Create = [](TComponent* owner) -> TComponent* { return new TComponent(owner); };  // owned by `owner`
  classes.Add(std::move(timer));
  TTestForm form;
  try {
    ReadForm(form, "TEST", Description("", "  object Timer1: TTimer\n  end\n"), classes);
    ADD_FAILURE() << "the description was accepted";
  } catch (const EFormError& e) {
    EXPECT_EQ(e.what(), At(4, 3, "Timer1") + ": TTimer is not a control");
  }
  EXPECT_EQ(form.ComponentCount(), 0);

  TClassInfo again;
  again.Name = "ttimer";
  EXPECT_THROW(classes.Add(std::move(again)), std::invalid_argument);
}

// `boxes` boxes on the form, the most any parent holds in one list, with a
// caption for every fourth naming the box written after it. They are in
// tab order but for the first box, which comes last, as when a designer
// moves one.
std::string ManyControls(int boxes) {
  std::string text = "object Form1: TTestForm\n  object Edit1: TEdit\n  end\n";
  for (int k = 0; k < boxes; ++k) {
    const std::string n = std::to_string(k);
    if (k % 4 == 0)
      text += "  object Label" + n + ": TLabel\n    FocusControl = Box" + std::to_string((k + 1) % boxes) + "\n  end\n";
    text += "  object Box" + n + ": TEdit\n    TabOrder = " + (k == 0 ? std::to_string(boxes) : n) + "\n  end\n";
  }
  return text + "end\n";
}

// The processor time this program has used, in seconds. (On Windows the C
// library's clock() is the time since the program started, which the
// machine's load stretches.)
double ProcessorSeconds() {
#ifdef _WIN32
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
#else
  return double(std::clock()) / CLOCKS_PER_SEC;
#endif
}

// The processor time of `reads` reads of a form of `boxes` boxes, the least
// of three tries: what other programs on the machine do only ever adds to it.
double ReadSeconds(int boxes, int reads) {
  const std::string text = ManyControls(boxes);
  double least = 1e9;
  for (int run = 0; run < 3; ++run) {
    double spent = 0;
    for (int read = 0; read < reads; ++read) {
      TTestForm form;
      const double start = ProcessorSeconds();
      ReadForm(form, "TEST", text);
      spent += ProcessorSeconds() - start;
      // The read has to be whole for its time to mean anything.
      EXPECT_EQ(form.ComponentCount(), boxes + boxes / 4 + 1);
      EXPECT_EQ(form.TabList().front()->Name(), "Box1");
      EXPECT_EQ(form.TabList().rbegin()[1]->Name(), "Box0");
      EXPECT_EQ(form.TabList().back(), form.Edit1);
      EXPECT_EQ(Named<TLabel>(form, ("Label" + std::to_string(boxes - 4)).c_str()).FocusControl()->Name(),
                "Box" + std::to_string(boxes - 3));
    }
    least = std::min(least, spent);
  }
  return least;
}

// Each control is looked up by name when it is made and named, and when a
// caption names it; each has its place in the tab order settled. A scan of
// the controls for any of these makes a read quadratic. Reads of four times
// the controls then take four times as long as four times as many reads of
// the smaller form, where linear reads take about as long (a little more:
// the lookups' logarithm and the caches; 1.0 to 1.3 here). Both sides are
// the same amount of work, long enough (a tenth of a second and more under
// Wine) that a processor clock counting in ticks of 10 ms, as Wine's does,
// still tells them apart; 2 lies between with room for noise. It compares
// the machine with itself, in processor time, so neither its speed nor its
// load matters.
TEST(FormReaderScale, FourTimesTheControlsTakeAboutFourTimesAsLong) {
  const double small = ReadSeconds(4000, 8);
  const double large = ReadSeconds(16000, 2);
  EXPECT_LT(large / small, 2.0) << "8 reads of 5,000 controls in " << small << " s, 2 of 20,000 in " << large << " s";
  std::cout << "8 reads of 5,000 controls in " << small << " s, 2 of 20,000 in " << large << " s\n";
}

// The program's own layout read into a stand-in with the class name and
// handler names of the cipher window; each handler records its name, so
// that a test can tell which one a control is bound to.
class TLayoutForm : public TForm {
 public:
  std::string LastCall;

  TLayoutForm() : TForm(nullptr) {}
  std::string ClassName() const override { return "TForm1"; }
  std::vector<TMethodEntry> Methods() override {
    std::vector<TMethodEntry> methods;
    for (const char* name : {"UpDown1Click", "UpDown2Click"})
      methods.push_back({name, TUDClickEvent([this, name](TObject*, TUDBtnType) { LastCall = name; })});
    for (const char* name : {"RadioGroup1Click", "BitBtn1Click", "BitBtn2Click"})
      methods.push_back({name, TNotifyEvent([this, name](TObject*) { LastCall = name; })});
    return methods;
  }
};

std::string ReadLayoutFile() {
  std::ifstream file(CAESAR_LAYOUT_FILE, std::ios::binary);
  if (!file) throw std::runtime_error("cannot open " CAESAR_LAYOUT_FILE);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string FontText(const TFont& f) {
  return f.Name() + " " + std::to_string(f.Height()) + " charset " + std::to_string(int(f.Charset())) + " colour " +
         std::to_string(f.Color()) + " style " + std::to_string(int(f.Style()));
}

// Everything a description sets on one control, and what it is bound to.
std::string Snapshot(TLayoutForm& form, TControl& c) {
  std::ostringstream out;
  out << typeid(c).name() << " parent " << (c.Parent() ? c.Parent()->Name() : "-") << " bounds " << c.Left() << ","
      << c.Top() << "," << c.Width() << "," << c.Height() << " text '" << c.Text() << "' enabled " << c.Enabled()
      << " visible " << c.Visible() << " autosize " << c.AutoSize() << " colour " << c.Color() << " font "
      << FontText(c.Font()) << " parentfont " << c.ParentFont() << " focuscontrol "
      << (c.FocusControl() ? c.FocusControl()->Name() : "-");
  form.LastCall = "-";
  if (auto* upDown = dynamic_cast<TUpDown*>(&c)) {
    out << " range " << upDown->Min() << ".." << upDown->Max() << " position " << upDown->Position() << " wrap "
        << upDown->Wrap() << " increment " << upDown->Increment();
    if (upDown->OnClick) upDown->OnClick(upDown, btNext);
  } else if (c.OnClick) {
    c.OnClick(&c);
  }
  out << " onclick " << form.LastCall;
  if (auto* win = dynamic_cast<TWinControl*>(&c))
    out << " taborder " << win->TabOrder() << " tabstop " << win->TabStop() << " tablist [" << Names(win->TabList())
        << "]";
  if (auto* group = dynamic_cast<TRadioGroup*>(&c)) {
    out << " items";
    for (const std::string& item : group->Items()) out << " '" << item << "'";
    out << " itemindex " << group->ItemIndex();
  }
  if (auto* button = dynamic_cast<TBitBtn*>(&c))
    out << " kind " << int(button->Kind()) << " default " << button->Default() << " modalresult "
        << button->ModalResult();
  return out.str();
}

// The whole window by control name: which child comes first in its parent
// is left out, as it only decides which of two overlapping controls is
// drawn on top.
std::map<std::string, std::string> Tree(TLayoutForm& form) {
  std::map<std::string, std::string> tree;
  tree["(form) " + form.Name()] = Snapshot(form, form) + " pixelsperinch " + std::to_string(form.PixelsPerInch()) +
                                  " textheight " + std::to_string(form.TextHeight()) + " focuschain [" +
                                  Names(form.FocusChain()) + "]";
  for (int i = 0; i < form.ComponentCount(); ++i)
    if (auto* c = dynamic_cast<TControl*>(form.Components(i))) tree[c->Name()] = Snapshot(form, *c);
  return tree;
}

struct TShapeCase {
  const char* Name;
  TWriteShape Shape;
};

void PrintTo(const TShapeCase& c, std::ostream* os) { *os << c.Name; }

class LayoutInAnyOrder : public testing::TestWithParam<TShapeCase> {};

// A description with its properties or its children in any order, and its
// identifiers in any case, builds the same window.
TEST_P(LayoutInAnyOrder, BuildsTheSameWindow) {
  const std::string written = ReadLayoutFile();
  TLayoutForm asWritten;
  ReadForm(asWritten, "TFORM1", written);
  const auto expected = Tree(asWritten);
  // The comparison only means something if the window is the cipher
  // window, whole.
  ASSERT_EQ(expected.size(), 21u);
  EXPECT_EQ(Names(asWritten.FocusChain()), "UpDown1 UpDown2 RadioGroup1 BitBtn1 BitBtn2 BitBtn3");
  EXPECT_EQ(Names(Named<TWinControl>(asWritten, "GroupBox1").TabList()),
            "StaticText1 Edit1 UpDown1 UpDown2 Edit2 Edit4 StaticText2");
  EXPECT_EQ(Named<TUpDown>(asWritten, "UpDown2").Position(), 67);
  EXPECT_NE(expected.at("UpDown2").find("onclick UpDown2Click"), std::string::npos) << expected.at("UpDown2");

  const std::string reshaped = WriteFormText(ParseFormText("TFORM1", written), GetParam().Shape);
  ASSERT_NE(reshaped, written);
  TLayoutForm form;
  ReadForm(form, "TFORM1", reshaped);
  EXPECT_EQ(Tree(form), expected) << reshaped;
}

INSTANTIATE_TEST_SUITE_P(Shapes, LayoutInAnyOrder,
                         testing::Values(TShapeCase{"as_parsed", {false, false}}, TShapeCase{"reversed", {true, false}},
                                         TShapeCase{"reversed_in_other_case", {true, true}}),
                         [](const testing::TestParamInfo<TShapeCase>& info) { return std::string(info.param.Name); });

}  // namespace
