#pragma once

#include <memory>

class QApplication;

namespace vcl::qt {

// Makes the QApplication. If Qt cannot open the display (no X server, no
// Wayland compositor, no platform plugin), it says so in one line on
// standard error, naming what it tried, and ends the program with exit
// code 1; Qt alone would print its advice and abort with a core dump.
std::unique_ptr<QApplication> StartApplication(int& argc, char** argv);

}  // namespace vcl::qt
