// The component layer on its own: ownership, and the button behaviour that
// the cipher window alone cannot show (a disabled button's accelerator).

#include <QtTest>

#include <QPushButton>

#include "user.h"
#include "vcl/bit_btn.h"
#include "vcl/edit.h"
#include "vcl/form.h"
#include "vcl/form_reader.h"
#include "vcl/qt/qt_peer.h"

using namespace vcl;

namespace {

// Counts how often it is freed.
class TCounted : public TComponent {
 public:
  // The caller's counter is held by reference, so it must outlive every TCounted that refers to
  // it. The owner goes to TComponent, and the first test's counts show that this puts the object
  // in the owner's list.
  TCounted(TComponent* owner, int& freed) : TComponent(owner), FFreed(freed) {}
  ~TCounted() override { ++FFreed; }

 private:
  int& FFreed;
};

class TButtonForm : public TForm {
 public:
  TBitBtn* BitBtn1 = nullptr;
  int Clicks = 0;
  // ReadForm builds BitBtn1 from the description. It finds the OnClick handler by name through
  // Methods and fills the BitBtn1 field through Fields. The test below expects a click on the
  // bkRetry button to set ModalResult to mrRetry.
  TButtonForm() : TForm(nullptr) {
    ReadForm(*this, "TEST",
             "object ButtonForm: TButtonForm\n"
             "  Width = 200\n  Height = 100\n"
             "  object BitBtn1: TBitBtn\n"
             "    Left = 10\n    Top = 10\n    Width = 120\n    Height = 25\n"
             "    Kind = bkRetry\n"
             "    OnClick = Clicked\n"
             "  end\n"
             "end\n");
  }
  std::string ClassName() const override { return "TButtonForm"; }
  std::vector<TMethodEntry> Methods() override {
    return {{"Clicked", TNotifyEvent([this](TObject*) { ++Clicks; })}};
  }
  std::vector<TFieldEntry> Fields() override { return {Field("BitBtn1", BitBtn1)}; }
};

}  // namespace

class TestComponents : public QObject {
  Q_OBJECT
 private slots:
  // Three objects are made: the owner and two it owns. Deleting early frees one (freed 1) and
  // takes it out of the owner's list (count 2 to 1). Deleting the owner then frees itself and the
  // child it still holds (freed 3).
  void anOwnerFreesWhatItOwns() {
    int freed = 0;
    auto* owner = new TCounted(nullptr, freed);
    new TCounted(owner, freed);  // owned
    auto* early = new TCounted(owner, freed);
    QCOMPARE(owner->ComponentCount(), 2);
    delete early;  // leaves its owner's list
    QCOMPARE(owner->ComponentCount(), 1);
    QCOMPARE(freed, 1);
    delete owner;
    QCOMPARE(freed, 3);
  }

  void namesAreUniqueWithinAnOwner() {
    TComponent owner(nullptr);
    auto* a = new TComponent(&owner);
    a->SetName("Edit1");
    auto* b = new TComponent(&owner);
    // The clash throws std::invalid_argument, and the first component keeps the name.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, b->SetName("Edit1"));
    QCOMPARE(owner.FindComponent("Edit1"), a);
  }

  void aDisabledButtonIgnoresItsAccelerator() {
    TButtonForm form;
    form.Show();
    QWidget* window = qt::TQtPeer::Of(form)->Widget();
    QVERIFY(QTest::qWaitForWindowActive(window));
    TUser user(window);
    // While the button is disabled, neither the accelerator nor a mouse click may reach Clicked.
    // The wait lets any queued events arrive before the count is read.
    form.BitBtn1->SetEnabled(false);
    user.Alt('w');
    user.Click("BitBtn1");
    QTest::qWait(250);
    QCOMPARE(form.Clicks, 0);
    form.BitBtn1->SetEnabled(true);
    // Once the button is enabled again, the same key press clicks it exactly once.
    user.Alt('w');
    QCOMPARE(form.Clicks, 1);
    QCOMPARE(form.ModalResult(), mrRetry);
  }

  // A QPointer turns null when its widget is destroyed, so the checks after the block prove that
  // destroying the form destroyed the window and the button's widget too.
  void freeingAShownFormFreesItsWidgets() {
    QPointer<QWidget> window;
    QPointer<QWidget> button;
    {
      TButtonForm form;
      form.Show();
      window = qt::TQtPeer::Of(form)->Widget();
      button = qt::TQtPeer::Of(*form.BitBtn1)->Widget();
      QVERIFY(window && button);
    }
    QVERIFY(!window);
    QVERIFY(!button);
  }
};

QTEST_MAIN(TestComponents)
#include "tst_components.moc"
