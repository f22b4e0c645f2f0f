#pragma once

#include <memory>

class QString;

class QApplication;

namespace vcl::qt {

// Makes the QApplication. If Qt cannot open the display (no X server, no
// Wayland compositor), it says so in one line on standard error, naming
// what it tried, and ends the program with exit code 1; Qt alone would
// print its advice and abort with a core dump. A platform plugin that is
// not installed is named as such, with the package that brings it.
// Any other fatal message during the start is printed as "Qt could not
// start: ..." with the same exit code.
std::unique_ptr<QApplication> StartApplication(int& argc, char** argv);

// Whether a fatal message of Qt's start says that no window system could be
// opened.
bool IsDisplayFailure(const QString& fatalText);

}  // namespace vcl::qt
