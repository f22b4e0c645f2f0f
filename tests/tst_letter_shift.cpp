/*
 * Checks the single-letter Caesar arithmetic with data rows for ShiftLetter, a round trip over
 * every letter and key pair, byte-level cases outside A to Z, and the KeyShift and
 * DirectionFromIndex helpers. The key is given as a letter, and its distance from 'A' is the
 * shift. No widgets are involved, so the test runs without a QApplication.
 */
#include <QtTest>

#include "caesar/letter_shift.h"

class TestLetterShift : public QObject {
  Q_OBJECT
 private slots:
  void shift_data() {
    QTest::addColumn<char>("letter");
    QTest::addColumn<char>("key");
    QTest::addColumn<int>("direction");
    QTest::addColumn<char>("expected");
    // Key 'C' means a shift of 2: 'A' (0) + 2 gives 'C', the window's starting output.
    QTest::newRow("start: A encrypted by C") << 'A' << 'C' << int(cdEncrypt) << 'C';
    QTest::newRow("shift 0 encrypt") << 'Q' << 'A' << int(cdEncrypt) << 'Q';
    QTest::newRow("shift 0 decrypt") << 'Q' << 'A' << int(cdDecrypt) << 'Q';
    QTest::newRow("Z by 1 wraps to A") << 'Z' << 'B' << int(cdEncrypt) << 'A';
    // Y is 24; 24 + 25 = 49 passes Z and comes back by 26 to 23, which is X.
    QTest::newRow("Y by 25 gives X") << 'Y' << 'Z' << int(cdEncrypt) << 'X';
    QTest::newRow("A back by 1 wraps to Z") << 'A' << 'B' << int(cdDecrypt) << 'Z';
    QTest::newRow("C back by 2 gives A") << 'C' << 'C' << int(cdDecrypt) << 'A';
    QTest::newRow("Z back by 25 gives A") << 'Z' << 'Z' << int(cdDecrypt) << 'A';
    // M is 12; 12 + 13 = 25 lands exactly on Z, the last value that needs no correction.
    QTest::newRow("M by 13 gives Z, no wrap") << 'M' << 'N' << int(cdEncrypt) << 'Z';
    QTest::newRow("N by 13 wraps to A") << 'N' << 'N' << int(cdEncrypt) << 'A';
  }

  void shift() {
    QFETCH(char, letter);
    QFETCH(char, key);
    QFETCH(int, direction);
    QFETCH(char, expected);
    QCOMPARE(char(ShiftLetter(std::uint8_t(letter), std::uint8_t(key), TCipherDirection(direction))), expected);
  }

  // All 26 × 26 pairs: each ciphertext must stay a capital letter and decrypt back to its letter.
  void encryptAndDecryptUndoEachOther() {
    for (int letter = 'A'; letter <= 'Z'; ++letter) {
      for (int key = 'A'; key <= 'Z'; ++key) {
        const std::uint8_t secret = ShiftLetter(std::uint8_t(letter), std::uint8_t(key), cdEncrypt);
        QVERIFY2(secret >= 'A' && secret <= 'Z', qPrintable(QStringLiteral("%1/%2").arg(QChar(letter), QChar(key))));
        QCOMPARE(int(ShiftLetter(secret, std::uint8_t(key), cdDecrypt)), letter);
      }
    }
  }

  // Outside the alphabet the arithmetic still follows the byte rules:
  // sums wrap at 256 and comparisons are unsigned.
  void outsideTheAlphabetWrapsAsBytes() {
    QCOMPARE(int(ShiftLetter(250, 'Z', cdEncrypt)), (250 + 25) % 256);   // 19: not past "Z", no correction
    QCOMPARE(int(ShiftLetter('A', 0, cdEncrypt)), 0);      // shift 191: 65 + 191 wraps to 0, below "Z"
    QCOMPARE(int(ShiftLetter('A', 'a', cdEncrypt)), 97 - 26);  // shift 32 gives 97, past "Z": back by 26
    QCOMPARE(int(ShiftLetter(10, 'B', cdDecrypt)), 9 + 26);              // before "A": on by 26
  }

  void keyShift() {
    QCOMPARE(KeyShift('A'), 0);
    QCOMPARE(KeyShift('C'), 2);
    QCOMPARE(KeyShift('Z'), 25);
  }

  void directionFromIndex() {
    QCOMPARE(DirectionFromIndex(0), cdEncrypt);
    QCOMPARE(DirectionFromIndex(1), cdDecrypt);
    // Only index 0 encrypts; -1, 7 and every other index decrypt.
    QCOMPARE(DirectionFromIndex(-1), cdDecrypt);
    QCOMPARE(DirectionFromIndex(7), cdDecrypt);
  }
};

QTEST_APPLESS_MAIN(TestLetterShift)
#include "tst_letter_shift.moc"
