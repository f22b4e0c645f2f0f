// The stock pictures at the screen's scale (QT_SCALE_FACTOR, set by CTest:
// 1, 1.5 and 2): at 1 the picture as drawn, at 2 the one drawn at twice the
// size (NAME@2x.xpm), at 1.5 that one averaged down to 27 pixels, normal
// and greyed, both as the icon hands it out and as the button paints it.

#include <QtTest>

#include <QImage>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "caesar/caesar.h"
#include "vcl/application.h"
#include "vcl/qt/backend.h"
#include "vcl/qt/peer.h"

using namespace vcl;

namespace {

// An image's pixels alone, as 32-bit ARGB, without the ratio Qt takes from
// a file's "@2x" or a pixmap's screen.
QImage Argb(const QImage& image) {
  QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
  pixels.setDevicePixelRatio(1);
  return pixels;
}

// The glyph file as the source tree holds it, not as the program embeds it.
QImage Glyph(const QString& name) {
  const QImage image(QStringLiteral(CAESAR_GLYPH_DIR "/") + name + QStringLiteral(".xpm"));
  if (image.isNull()) qFatal("no glyph %s", qPrintable(name));
  return Argb(image);
}

// `sharp` at `size` as a renderer covers its pixel grid: each pixel the
// mean of the source area it covers, premultiplied (the exact area average
// of the pixels repeated to a common multiple of both sizes).
QImage AreaAverage(const QImage& sharp, QSize size) {
  const QImage source = sharp.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const int w = source.width(), h = source.height();
  QImage out(size, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) {
      // The square covers source columns x*w/W to (x+1)*w/W, in units of 1/W.
      double sum[4] = {0, 0, 0, 0}, weight = 0;
      for (int sy = 0; sy < h; ++sy)
        for (int sx = 0; sx < w; ++sx) {
          const auto overlap = [](int a0, int a1, int b0, int b1) {
            return std::max(0, std::min(a1, b1) - std::max(a0, b0));
          };
          const double cover = double(overlap(x * w, (x + 1) * w, sx * size.width(), (sx + 1) * size.width())) *
                               overlap(y * h, (y + 1) * h, sy * size.height(), (sy + 1) * size.height());
          if (cover == 0) continue;
          const QRgb p = source.pixel(sx, sy);
          sum[0] += cover * qAlpha(p), sum[1] += cover * qRed(p), sum[2] += cover * qGreen(p),
              sum[3] += cover * qBlue(p);
          weight += cover;
        }
      const auto channel = [&](int i) { return int(std::lround(sum[i] / weight)); };
      out.setPixel(x, y, qRgba(channel(1), channel(2), channel(3), channel(0)));
    }
  return out;
}

// Whether two pictures of one size differ by at most `tolerance` in any
// channel, premultiplied (so that a nearly transparent pixel's colour, which
// hardly shows, counts as little as it shows).
bool Near(const QImage& a, const QImage& b, int tolerance) {
  if (a.size() != b.size()) return false;
  const QImage pa = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage pb = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < pa.height(); ++y)
    for (int x = 0; x < pa.width(); ++x) {
      const QRgb p = pa.pixel(x, y), q = pb.pixel(x, y);
      if (qAbs(qAlpha(p) - qAlpha(q)) > tolerance || qAbs(qRed(p) - qRed(q)) > tolerance ||
          qAbs(qGreen(p) - qGreen(q)) > tolerance || qAbs(qBlue(p) - qBlue(q)) > tolerance)
        return false;
    }
  return true;
}

// Whether `picture`'s opaque pixels appear somewhere in `painted` exactly
// (its transparent ones show the button's face, whatever that is).
bool Shows(const QImage& painted, const QImage& picture) {
  for (int y = 0; y + picture.height() <= painted.height(); ++y)
    for (int x = 0; x + picture.width() <= painted.width(); ++x) {
      bool same = true;
      for (int py = 0; same && py < picture.height(); ++py)
        for (int px = 0; same && px < picture.width(); ++px) {
          const QRgb want = picture.pixel(px, py);
          same = qAlpha(want) != 255 || painted.pixel(x + px, y + py) == want;
        }
      if (same) return true;
    }
  return false;
}

}  // namespace

class TestGlyphScale : public QObject {
  Q_OBJECT

  std::unique_ptr<TApplication> FApp;
  TForm1* FForm = nullptr;
  qreal FScale = 1;

  QPushButton* Button(TBitBtn* b) const { return static_cast<QPushButton*>(qt::TQtPeer::Of(*b)->Widget()); }

 private slots:
  void initTestCase() {
    FScale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qgetenv("QT_SCALE_FACTOR").toDouble() : 1;
    FApp = std::make_unique<TApplication>(std::make_unique<qt::TQtBackend>());
    FApp->CreateForm(FForm);
    FForm->Show();
    QVERIFY(QTest::qWaitForWindowExposed(qt::TQtPeer::Of(*FForm)->Widget()));
  }

  void cleanupTestCase() { FApp.reset(); }

  // The fixture tells the pictures apart: the 2x drawing is neither the 1x
  // one's pixels repeated nor a smooth enlargement of it.
  void theSharpPicturesAreDrawnNotEnlarged() {
    for (const char* name : {"ok", "ok_disabled", "retry", "retry_disabled", "close", "close_disabled"}) {
      const QImage one = Glyph(QLatin1String(name));
      const QImage two = Glyph(QLatin1String(name) + QStringLiteral("@2x"));
      QCOMPARE(two.size(), one.size() * 2);
      QVERIFY2(two != Argb(one.scaled(two.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)), name);
      QVERIFY2(two != Argb(one.scaled(two.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)), name);
    }
  }

  void eachButtonShowsThePictureOfItsScale_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("glyph");
    QTest::addColumn<bool>("enabled");
    const char* names[] = {"ok", "retry", "close"};
    for (int i = 0; i < 3; ++i) {
      QTest::addRow("%s", names[i]) << i << QString::fromLatin1(names[i]) << true;
      QTest::addRow("%s greyed", names[i]) << i << QString::fromLatin1(names[i]) + QStringLiteral("_disabled") << false;
    }
  }

  void eachButtonShowsThePictureOfItsScale() {
    QFETCH(int, button);
    QFETCH(QString, glyph);
    QFETCH(bool, enabled);
    TBitBtn* control = std::array{FForm->BitBtn1, FForm->BitBtn2, FForm->BitBtn3}[button];
    control->SetEnabled(enabled);
    QPushButton* widget = Button(control);
    QCOMPARE(widget->isEnabled(), enabled);
    QCOMPARE(widget->devicePixelRatioF(), FScale);
    QCOMPARE(widget->iconSize(), QSize(18, 18));

    const QImage drawn = Glyph(glyph);
    const QImage sharp = Glyph(glyph + QStringLiteral("@2x"));
    const QImage expected = FScale == 1 ? drawn : FScale == 2 ? sharp : Argb(AreaAverage(sharp, sharp.size() * 3 / 4));
    const QPixmap pixmap = widget->icon().pixmap(widget->iconSize(), widget->devicePixelRatioF(),
                                                 enabled ? QIcon::Normal : QIcon::Disabled);
    QCOMPARE(pixmap.size(), expected.size());
    QCOMPARE(pixmap.size(), widget->iconSize() * FScale);
    QCOMPARE(pixmap.devicePixelRatio(), FScale);
    // Drawn pictures exactly; the averaged one but for rounding.
    if (FScale == 1 || FScale == 2)
      QCOMPARE(Argb(pixmap.toImage()), expected);
    else
      QVERIFY(Near(pixmap.toImage(), expected, 2));
    // What the style paints: that picture, pixel for pixel.
    const QImage painted = Argb(widget->grab().toImage());
    QCOMPARE(painted.size(), widget->size() * FScale);
    QVERIFY2(Shows(painted, Argb(pixmap.toImage())), qPrintable(glyph));
    if (FScale > 1) {
      const QImage enlarged = Argb(drawn.scaled(expected.size()));
      QVERIFY(!Near(enlarged, expected, 16));
      QVERIFY2(!Shows(painted, enlarged), "the 1x picture enlarged");
    }
    control->SetEnabled(true);
  }
};

QTEST_MAIN(TestGlyphScale)
#include "tst_glyph_scale.moc"
