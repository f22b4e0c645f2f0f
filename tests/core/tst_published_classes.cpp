// Every class the library publishes reads from a description in a program
// whose code names none of them: the classes' own files, which publish
// them, are in the program although nothing in it refers to them.
#include <gtest/gtest.h>

#include <string>

#include "vcl/class_registry.h"
#include "vcl/control.h"
#include "vcl/form.h"
#include "vcl/form_reader.h"

using namespace vcl;

namespace {

class TBareForm : public TForm {
 public:
  TBareForm() : TForm(nullptr) {}
  std::string ClassName() const override { return "TBareForm"; }
};

struct TCase {
  const char* Class;
  TAccessibleRole Role;
};

// Each control class, and the role only that class states.
const TCase kCases[] = {
    {"TPanel", TAccessibleRole::Panel},           {"TGroupBox", TAccessibleRole::Grouping},
    {"TLabel", TAccessibleRole::Label},           {"TStaticText", TAccessibleRole::Label},
    {"TEdit", TAccessibleRole::DisplayBox},       {"TUpDown", TAccessibleRole::SpinButton},
    {"TRadioGroup", TAccessibleRole::RadioGroup}, {"TBitBtn", TAccessibleRole::PushButton},
};

TEST(PublishedClasses, AFormNamingEachClassReads) {
  std::string text = "object Form1: TBareForm\n  Caption = 'All'\n";
  for (const TCase& c : kCases) text += std::string("  object ") + (c.Class + 1) + "1: " + c.Class + "\n  end\n";
  text += "end\n";
  TBareForm form;
  ReadForm(form, "TEST", text);
  EXPECT_EQ(form.Caption(), "All");  // the form's own class is published too
  ASSERT_EQ(form.ControlCount(), static_cast<int>(std::size(kCases)));
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.Class);
    const auto* made = dynamic_cast<const TControl*>(form.FindComponent(std::string(c.Class + 1) + "1"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->AccessibleRole(), c.Role);
  }
}

TEST(PublishedClasses, EachInheritsItsParentsProperties) {
  const TClassRegistry classes = StandardClasses();
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.Class);
    const TClassInfo* info = classes.Find(c.Class);
    ASSERT_NE(info, nullptr);
    EXPECT_NE(classes.FindProperty(*info, "Left"), nullptr);  // TControl's
  }
  const TClassInfo* box = classes.Find("TGroupBox");
  ASSERT_NE(box, nullptr);
  EXPECT_NE(classes.FindProperty(*box, "TabOrder"), nullptr);  // TWinControl's
  EXPECT_EQ(classes.FindProperty(*classes.Find("TLabel"), "TabOrder"), nullptr);
}

}  // namespace
