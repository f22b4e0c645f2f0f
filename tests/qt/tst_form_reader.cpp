/*
 * Tests ReadForm, which builds a form's controls from a textual description. TTestForm supplies
 * the named handlers and the Edit1 field that the reader binds to. readsAWholeForm and
 * tabOrderMovesOthersUp check a description that loads: string joining, nested font properties,
 * references to controls named later, handlers and tab order. rejects_data lists faulty
 * descriptions with the exact message each must give, and rejects runs each one. It checks that
 * EFormError names the line, column and control, and that the form keeps no controls.
 */
#include <QtTest>

#include "vcl/edit.h"
#include "vcl/form.h"
#include "vcl/form_error.h"
#include "vcl/form_reader.h"
#include "vcl/label.h"
#include "vcl/radio_group.h"
#include "vcl/up_down.h"

using namespace vcl;

namespace {

// A form with one field and two handlers, one of each kind.
class TTestForm : public TForm {
 public:
  // ReadForm sets this through Fields. A failed read must leave it null.
  TEdit* Edit1 = nullptr;
  int Clicks = 0;

  TTestForm() : TForm(nullptr) {}
  std::string ClassName() const override { return "TTestForm"; }
  // The two handlers have different signatures, so the reader's check of a handler's kind can be
  // tested: Stepped takes a TUDBtnType and Clicked does not. Both add to Clicks.
  std::vector<TMethodEntry> Methods() override {
    return {{"Clicked", TNotifyEvent([this](TObject*) { ++Clicks; })},
            {"Stepped", TUDClickEvent([this](TObject*, TUDBtnType) { ++Clicks; })}};
  }
  std::vector<TFieldEntry> Fields() override { return {Field("Edit1", Edit1)}; }
};

// The smallest description that loads, with `inside` added to Edit1 and
// `after` standing after it.
QByteArray Description(const char* inside = "", const char* after = "") {
  return QByteArray("object Form1: TTestForm\n"
                    "  object Edit1: TEdit\n") +
         inside + "  end\n" + after + "end\n";
}

}  // namespace

class TestFormReader : public QObject {
  Q_OBJECT
 private slots:
  void readsAWholeForm() {
    TTestForm form;
    // The Caption is 'C', the character given as #196, and a string continued with +, all joined
    // into one string. Label1 names Edit1 before Edit1 is read, and ItemIndex comes before the
    // Items it indexes, so the reader must settle both after the later objects and properties are
    // read.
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
    QCOMPARE(form.Name(), std::string("Form1"));
    QCOMPARE(QString::fromStdString(form.Caption()), QStringLiteral("C\u00C4SAR-Chiffrierung"));
    QVERIFY(form.Edit1);
    QCOMPARE(form.Edit1->Left(), 80);
    QVERIFY(!form.Edit1->Enabled());
    QCOMPARE(form.Edit1->Font().Name(), std::string("Courier New"));
    QCOMPARE(form.Edit1->Font().Style(), FontStyleBit(fsBold) | FontStyleBit(fsItalic));
    // Setting one Font property clears ParentFont.
    QVERIFY(!form.Edit1->ParentFont());
    QCOMPARE(form.Edit1->Text(), std::string("It's"));
    auto* group = dynamic_cast<TRadioGroup*>(form.FindComponent("RadioGroup1"));
    QVERIFY(group);
    QCOMPARE(group->ItemIndex(), 1);
    QCOMPARE(group->Items().size(), std::size_t(2));
    // Clicking the group and stepping the up-down each call their bound handler, so Clicks reaches
    // 2.
    group->Click();
    auto* upDown = dynamic_cast<TUpDown*>(form.FindComponent("UpDown1"));
    QVERIFY(upDown);
    QCOMPARE(int(upDown->Position()), 70);
    upDown->Click(btNext);
    QCOMPARE(form.Clicks, 2);
    QCOMPARE(group->Parent(), &form);
    auto* label = dynamic_cast<TLabel*>(form.FindComponent("Label1"));
    QVERIFY(label);
    QCOMPARE(label->FocusControl(), form.Edit1);
  }

  // Edit1 takes slot 1 and Edit2 takes 0, giving Edit2, Edit1. Edit3 then asks for slot 1, so it
  // is placed there and Edit1 moves up to 2.
  void tabOrderMovesOthersUp() {
    TTestForm form;
    ReadForm(form, "TEST",
             "object Form1: TTestForm\n"
             "  object Edit1: TEdit\n    TabOrder = 1\n  end\n"
             "  object Edit2: TEdit\n    TabOrder = 0\n  end\n"
             "  object Edit3: TEdit\n    TabOrder = 1\n  end\n"
             "end\n");
    QStringList order;
    for (TWinControl* c : form.TabList()) order << QString::fromStdString(c->Name());
    QCOMPARE(order, QStringList({"Edit2", "Edit3", "Edit1"}));
  }

  void rejects_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    const QString at = QStringLiteral("Form resource \"TEST\", line %1, column %2, control %3");
    QTest::newRow("unknown class")
        << Description("", "  object Button1: TButton\n  end\n")
        << at.arg(4).arg(3).arg("Button1") + ": unknown class TButton";
    QTest::newRow("unknown property")
        << Description("    Colour = clRed\n") << at.arg(3).arg(5).arg("Edit1") + ", property Colour: TEdit has no property Colour";
    // Caption is a form property but not one of TEdit's, so properties are looked up per class.
    QTest::newRow("property of another class")
        << Description("    Caption = 'x'\n") << at.arg(3).arg(5).arg("Edit1") + ", property Caption: TEdit has no property Caption";
    QTest::newRow("string for a number")
        << Description("    Left = 'x'\n")
        << at.arg(3).arg(12).arg("Edit1") + ", property Left: expected a number, found a string";
    // Position = 40000 has its value at column 16, and 40000 lies outside the 16-bit range that
    // the message quotes.
    QTest::newRow("number out of range")
        << Description("", "  object UpDown1: TUpDown\n    Position = 40000\n  end\n")
        << at.arg(5).arg(16).arg("UpDown1") + ", property Position: 40000 is out of range -32768 to 32767";
    QTest::newRow("not a boolean")
        << Description("    Enabled = Yes\n")
        << at.arg(3).arg(15).arg("Edit1") + ", property Enabled: expected True or False, found Yes";
    QTest::newRow("unknown button kind")
        << Description("", "  object BitBtn1: TBitBtn\n    Kind = bkCancel\n  end\n")
        << at.arg(5).arg(12).arg("BitBtn1") + ", property Kind: bkCancel is not a button kind this library draws";
    QTest::newRow("unknown font style")
        << Description("    Font.Style = [fsBold, fsHeavy]\n")
        << at.arg(3).arg(18).arg("Edit1") + ", property Font.Style: fsHeavy is not a font style";
    QTest::newRow("unknown handler")
        << Description("", "  object BitBtn1: TBitBtn\n    OnClick = Missing\n  end\n")
        << at.arg(5).arg(15).arg("BitBtn1") + ", property OnClick: TTestForm has no handler Missing";
    // Clicked is a TNotifyEvent, but an up-down's OnClick also needs the arrow.
    QTest::newRow("handler of the wrong kind")
        << Description("", "  object UpDown1: TUpDown\n    OnClick = Clicked\n  end\n")
        << at.arg(5).arg(15).arg("UpDown1") + ", property OnClick: handler Clicked does not take a sender and an arrow";
    // With one item, the valid range is -1 to 0. The index is checked against the items that
    // follow it, yet the fault is reported at the ItemIndex value.
    QTest::newRow("item index past the items")
        << Description("", "  object RadioGroup1: TRadioGroup\n    ItemIndex = 2\n    Items.Strings = (\n      'a')\n  end\n")
        << at.arg(5).arg(17).arg("RadioGroup1") + ", property ItemIndex: 2 is out of range -1 to 0";
    QTest::newRow("caption naming no control")
        << Description("", "  object Label1: TLabel\n    FocusControl = Edit9\n  end\n")
        << at.arg(5).arg(20).arg("Label1") + ", property FocusControl: there is no control Edit9";
    QTest::newRow("caption naming a label")
        << Description("", "  object Label1: TLabel\n  end\n  object Label2: TLabel\n    FocusControl = Label1\n  end\n")
        << at.arg(7).arg(20).arg("Label2") + ", property FocusControl: Label1 cannot take the focus";
    QTest::newRow("missing equals sign")
        << Description("    Left 80\n")
        << at.arg(3).arg(10).arg("Edit1") + ", property Left: expected \"=\" after the property name";
    QTest::newRow("unterminated string")
        << Description("    Text = 'abc\n")
        << at.arg(3).arg(16).arg("Edit1") + ", property Text: unterminated string";
    QTest::newRow("missing end")
        << QByteArray("object Form1: TTestForm\n  object Edit1: TEdit\n  end\n")
        << at.arg(4).arg(1).arg("Form1") + ": missing \"end\" of Form1";
    QTest::newRow("name used twice")
        << Description("", "  object Edit1: TEdit\n  end\n")
        << at.arg(4).arg(3).arg("Edit1") + ": the name Edit1 is used twice";
    QTest::newRow("label holding a control")
        << Description("", "  object Label1: TLabel\n    object Edit2: TEdit\n    end\n  end\n")
        << at.arg(5).arg(5).arg("Label1") + ": TLabel cannot hold controls";
    QTest::newRow("description of another form")
        << QByteArray("object Form1: TForm2\nend\n") << at.arg(1).arg(1).arg("Form1") + ": the description is of class TForm2, the form is TTestForm";
    // Field checks run once the whole description is read, so they report at the form's own
    // header.
    QTest::newRow("field without its control")
        << QByteArray("object Form1: TTestForm\n  object Edit2: TEdit\n  end\nend\n")
        << at.arg(1).arg(1).arg("Form1") + ": no control for the field Edit1 of TTestForm";
    QTest::newRow("field with a control of another class")
        << QByteArray("object Form1: TTestForm\n  object Edit1: TLabel\n  end\nend\n")
        << at.arg(1).arg(1).arg("Form1") + ": the control Edit1 is not of the class of its field";
  }

  // Every fault names where it is, and the form is left without any control.
  void rejects() {
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    TTestForm form;
    // The QFAIL is reached only if ReadForm returns instead of throwing.
    try {
      ReadForm(form, "TEST", text.toStdString());
      QFAIL("the description was accepted");
    } catch (const EFormError& e) {
      QCOMPARE(QString::fromUtf8(e.what()), message);
    }
    // After a rejected description, the form holds no components or controls and its field stays
    // null, so nothing half-built is left behind.
    QCOMPARE(form.ComponentCount(), 0);
    QCOMPARE(form.ControlCount(), 0);
    QVERIFY(form.Edit1 == nullptr);
  }
};

// The reader tests run without creating an application object.
QTEST_APPLESS_MAIN(TestFormReader)
#include "tst_form_reader.moc"
