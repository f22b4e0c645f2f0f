// What only the Qt backend can get wrong: the faces it picks, the stock
// pictures, widgets following their controls through re-parenting and
// rebuilt items, and a held arrow let go when an error box takes the input.

#include <QtTest>

#include <QFontDatabase>
#include <QFontInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <memory>

#include "caesar/caesar.h"
#include "user.h"
#include "vcl/application.h"
#include "vcl/qt/backend.h"
#include "vcl/qt/peer.h"

using namespace vcl;

class TestQtWindow : public QObject {
  Q_OBJECT

  std::unique_ptr<TApplication> FApp;
  TForm1* FForm = nullptr;
  std::unique_ptr<TUser> FUser;

  QWidget* Window() const { return qt::TQtPeer::Of(*FForm)->Widget(); }
  QWidget* WidgetOf(TControl* c) const { return qt::TQtPeer::Of(*c)->Widget(); }

 private slots:
  void init() {
    FApp = std::make_unique<TApplication>(std::make_unique<qt::TQtBackend>());
    FApp->CreateForm(FForm);
    FForm->Show();
    FUser = std::make_unique<TUser>(Window());
    QVERIFY(QTest::qWaitForWindowActive(Window()));
  }

  void cleanup() {
    FUser.reset();
    FApp.reset();
  }

  // The layout's faces where they are installed, else their metric-compatible
  // substitutes.
  void usesTheDesignedFontsOrTheirSubstitutes() {
    const auto expect = [](const QFont& font, const char* face, const char* substitute, int pixels) {
      const QFontInfo info(font);
      const QString wanted =
          QFontDatabase::hasFamily(QLatin1String(face)) ? QLatin1String(face) : QLatin1String(substitute);
      QCOMPARE(info.family(), wanted);
      QCOMPARE(info.pixelSize(), pixels);
    };
    expect(Window()->font(), "MS Sans Serif", "Liberation Sans", 11);
    for (TEdit* box : {FForm->Edit1, FForm->Edit2, FForm->Edit3, FForm->Edit4}) {
      expect(WidgetOf(box)->font(), "Courier New", "Liberation Mono", 16);
      QVERIFY(QFontInfo(WidgetOf(box)->font()).bold());
    }
    // clGreen, as dark as it must be to read at 4.5:1 on the face (#008000
    // itself falls just short on Fusion's #EFEFEF).
    const QColor date = WidgetOf(FForm->StaticText4)->palette().color(QPalette::WindowText);
    QCOMPARE(date.hslHue(), 120);
    QVERIFY(qAbs(date.green() - 128) <= 8);
    QVERIFY(WidgetOf(FForm->StaticText3)->palette().color(QPalette::WindowText) != date);
  }

  // Which button looks default is the behaviour suite's (the driver reads it).
  void buttonsShowTheirStockPictures() {
    for (TBitBtn* b : {FForm->BitBtn1, FForm->BitBtn2, FForm->BitBtn3})
      QVERIFY(!static_cast<QPushButton*>(WidgetOf(b))->icon().isNull());
  }

  void aMovedControlsWidgetMovesWithIt() {
    FForm->BitBtn2->SetParent(FForm->GroupBox1);
    QWidget* button = WidgetOf(FForm->BitBtn2);
    QCOMPARE(button->parentWidget(), WidgetOf(FForm->GroupBox1));
    QVERIFY(button->isVisible());
    FForm->BitBtn1->SetEnabled(false);
    FUser->ClickWidget(button);  // still pressed through to its handler
    QVERIFY(FForm->BitBtn1->Enabled());
  }

  // Items replaced from inside the click that picked one: the clicked
  // button must outlive its own signal.
  void itemsRebuiltFromTheirOwnClick() {
    FForm->RadioGroup1->OnClick = [this](TObject*) { FForm->RadioGroup1->SetItems({"Eins", "Zwei", "Drei"}); };
    FUser->ClickRadioItem(1);
    QTRY_COMPARE(WidgetOf(FForm->RadioGroup1)->findChildren<QRadioButton*>().size(), 3);
    QCOMPARE(FForm->RadioGroup1->ItemIndex(), 1);
    QCOMPARE(WidgetOf(FForm->RadioGroup1)->findChildren<QRadioButton*>().at(2)->text(), QStringLiteral("Drei"));
    // The new buttons show the selection (and, in the sanitizer build, the
    // old ones were not used after they went).
    QVERIFY(WidgetOf(FForm->RadioGroup1)->findChildren<QRadioButton*>().at(1)->isChecked());
  }

  // An error from a held arrow's handler: one box, and the arrow lets go.
  void aHeldArrowLetsGoWhenAnErrorBoxComes() {
    int boxes = 0;
    FForm->UpDown1->OnClick = [](TObject*, TUDBtnType) { throw std::runtime_error("Kaputt"); };
    QToolButton* up = FUser->Arrow("UpDown1", true);
    up->setAutoRepeatDelay(10);
    up->setAutoRepeatInterval(5);
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        ++boxes;
        box->accept();
      }
    });
    closer.start(20);
    QTest::mousePress(up, Qt::LeftButton);  // the box comes and goes inside this press
    QCOMPARE(boxes, 1);
    QVERIFY(!up->isDown());
    // One visible change after: the other arrow steps; the first stays put.
    FUser->ClickArrow("UpDown2", true);
    QCOMPARE(FForm->Edit2->Text(), std::string("D"));
    QCOMPARE(boxes, 1);
    QCOMPARE(int(FForm->UpDown1->Position()), 66);
    QTest::mouseRelease(up, Qt::LeftButton);
  }
};

QTEST_MAIN(TestQtWindow)
#include "tst_qt_window.moc"
