// Text stays legible on the desktop's palette, light or dark: the greyed
// display boxes and the green date reach 4.5:1 against what they are drawn
// on, read from the pixels the widgets paint.

#include <QtTest>

#include <QLineEdit>
#include <QStyle>
#include <memory>

#include "caesar/caesar.h"
#include "vcl/application.h"
#include "vcl/qt/backend.h"
#include "vcl/qt/contrast.h"
#include "vcl/qt/peer.h"

using namespace vcl;

namespace {

QPalette DarkPalette() {
  QPalette p(QColor(0x35, 0x35, 0x35), QColor(0x2a, 0x2a, 0x2a));  // button, window
  p.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
  p.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
  p.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
  p.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, QColor(0x50, 0x50, 0x50));  // as faint as a dark theme's greys get
  return p;
}

// The most frequent colour of the picture (the background) and the one
// that stands out from it most (the core of the glyphs).
struct TInk {
  QColor Background, Strongest;
};
TInk InkOf(const QImage& image, QRect area) {
  QHash<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y)];
  QRgb background = 0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.value() > counts.value(background)) background = it.key();
  QColor strongest(background);
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (qt::ContrastRatio(QColor(it.key()), QColor(background)) > qt::ContrastRatio(strongest, QColor(background)))
      strongest = QColor(it.key());
  return {QColor(background), strongest};
}

}  // namespace

class TestLegibility : public QObject {
  Q_OBJECT

  std::unique_ptr<TApplication> FApp;
  TForm1* FForm = nullptr;
  QPalette FDesktop;

  QWidget* WidgetOf(TControl* c) const { return qt::TQtPeer::Of(*c)->Widget(); }

  void Open(const QString& palette) {
    QApplication::setPalette(palette == "dark" ? DarkPalette() : QApplication::style()->standardPalette());
    FApp = std::make_unique<TApplication>(std::make_unique<qt::TQtBackend>());
    FApp->CreateForm(FForm);
    FForm->Show();
    QVERIFY(QTest::qWaitForWindowExposed(WidgetOf(FForm)));
  }

 private slots:
  void initTestCase() { FDesktop = QApplication::palette(); }
  void cleanup() {
    FApp.reset();
    QApplication::setPalette(FDesktop);
  }

  void greyedBoxesAreLegible_data() {
    QTest::addColumn<QString>("palette");
    QTest::newRow("light") << "light";
    QTest::newRow("dark") << "dark";
  }
  void greyedBoxesAreLegible() {
    QFETCH(QString, palette);
    Open(palette);
    FForm->Edit3->SetText("W");  // the widest glyph, the most ink
    for (TEdit* box : {FForm->Edit1, FForm->Edit2, FForm->Edit3, FForm->Edit4}) {
      QWidget* w = WidgetOf(box);
      QVERIFY(!w->isEnabled());
      const QImage image = w->grab().toImage();
      const TInk ink = InkOf(image, image.rect().adjusted(3, 3, -3, -3));  // inside the frame
      const double ratio = qt::ContrastRatio(ink.Strongest, ink.Background);
      QVERIFY2(ratio >= 4.5,
               qPrintable(QStringLiteral("%1: %2 on %3 is %4:1")
                              .arg(QString::fromStdString(box->Name()), ink.Strongest.name(), ink.Background.name())
                              .arg(ratio, 0, 'f', 2)));
      // Still greyed: the enabled text colour is not what it shows.
      QVERIFY(ink.Strongest != w->palette().color(QPalette::Active, QPalette::Text));
    }
  }

  void theDateIsGreenAndLegible_data() { greyedBoxesAreLegible_data(); }
  void theDateIsGreenAndLegible() {
    QFETCH(QString, palette);
    Open(palette);
    QWidget* date = WidgetOf(FForm->StaticText4);
    const QColor green = date->palette().color(QPalette::WindowText);
    QCOMPARE(green.hslHue(), 120);
    const QImage image = date->grab().toImage();
    const TInk ink = InkOf(image, image.rect());
    const double ratio = qt::ContrastRatio(ink.Strongest, ink.Background);
    QVERIFY2(
        ratio >= 4.5,
        qPrintable(
            QStringLiteral("%1 on %2 is %3:1").arg(ink.Strongest.name(), ink.Background.name()).arg(ratio, 0, 'f', 2)));
    QCOMPARE(ink.Background, date->palette().color(QPalette::Window));
  }
};

QTEST_MAIN(TestLegibility)
#include "tst_legibility.moc"
