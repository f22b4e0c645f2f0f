// The yardstick for the start-up benchmark: the least a Qt Widgets program
// does to show a window of the cipher window's size and title. Closing it
// ends the program, since Qt quits when the last window closes.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(465, 403);
  window.setWindowTitle(QStringLiteral("CÄSAR-Chiffrierung"));
  window.show();
  return app.exec();
}
