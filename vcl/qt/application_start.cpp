#include "vcl/qt/application_start.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <QApplication>
#include <QByteArray>
#include <QString>

namespace vcl::qt {

namespace {

struct TMessage {
  QtMsgType Type;
  QByteArray File, Function, Category;
  int Line;
  QString Text;
};

// What Qt says while it starts, held back until it has: Qt's message
// handler is a plain function, so it finds the log of the start under way
// here, and only while StartApplication runs.
struct TStartLog {
  std::vector<TMessage> Held;
  QtMessageHandler Previous = nullptr;
  const char* Program = "caesar";
};
TStartLog* gStart = nullptr;

std::string Quoted(const char* variable) {
  const char* value = std::getenv(variable);
  return std::string(variable) + (value ? "=\"" + std::string(value) + "\"" : " not set");
}

[[noreturn]] void CannotOpenDisplay() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  std::string tried = std::string("Qt platform ") + (platform ? "\"" + std::string(platform) + "\"" : "by default") +
                      ", " + Quoted("DISPLAY");
  if (std::getenv("WAYLAND_DISPLAY")) tried += ", " + Quoted("WAYLAND_DISPLAY");
  // The first thing Qt complained of is usually the reason ("could not
  // connect to display").
  std::string reason;
  for (const TMessage& m : gStart->Held)
    if (m.Type != QtDebugMsg && m.Type != QtInfoMsg) {
      reason = ": " + m.Text.split(QLatin1Char('\n')).front().toStdString();
      break;
    }
  std::fprintf(stderr, "%s: cannot open the display (tried %s)%s\n", gStart->Program, tried.c_str(), reason.c_str());
  std::fflush(stderr);
  std::_Exit(1);  // nothing has been made that needs tearing down
}

// Any other fatal message while Qt starts is reported as what it is, not
// as a display that could not be opened.
[[noreturn]] void CannotStart(const QString& text) {
  std::fprintf(stderr, "%s: Qt could not start: %s\n", gStart->Program,
               text.split(QLatin1Char('\n')).front().toStdString().c_str());
  std::fflush(stderr);
  std::_Exit(1);  // nothing has been made that needs tearing down
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    if (IsDisplayFailure(text)) CannotOpenDisplay();
    CannotStart(text);
  }
  gStart->Held.push_back({type, context.file, context.function, context.category, context.line, text});
}

void HandOn(const TMessage& m, QtMessageHandler previous) {
  const QMessageLogContext context(m.File.isEmpty() ? nullptr : m.File.constData(), m.Line,
                                   m.Function.isEmpty() ? nullptr : m.Function.constData(),
                                   m.Category.isEmpty() ? nullptr : m.Category.constData());
  if (previous) {
    previous(m.Type, context, m.Text);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(m.Type, context, m.Text)));
  }
}

}  // namespace

bool IsDisplayFailure(const QString& fatalText) {
  // What Qt says when no platform plugin could open a window system.
  return fatalText.contains(QLatin1String("platform plugin"), Qt::CaseInsensitive);
}

std::unique_ptr<QApplication> StartApplication(int& argc, char** argv) {
  TStartLog log;
  if (argc > 0 && argv[0]) {
    const char* slash = std::strrchr(argv[0], '/');
    log.Program = slash ? slash + 1 : argv[0];
  }
  gStart = &log;
  log.Previous = qInstallMessageHandler(HoldMessage);
  auto application = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(log.Previous);
  gStart = nullptr;
  for (const TMessage& m : log.Held) HandOn(m, log.Previous);
  return application;
}

}  // namespace vcl::qt
