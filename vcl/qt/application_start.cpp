#include "vcl/qt/application_start.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <QApplication>
#include <QByteArray>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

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

// The Debian package that holds a platform plugin of Qt's, by the name
// QT_QPA_PLATFORM gives it (Debian 12's Qt 6.4 splits them so).
const char* PluginPackage(const QString& plugin) {
  static const struct {
    const char* Plugin;
    const char* Package;
  } packages[] = {
      {"wayland", "qt6-wayland"},     {"wayland-egl", "qt6-wayland"}, {"xcb", "libqt6gui6"},
      {"offscreen", "libqt6gui6"},    {"minimal", "libqt6gui6"},      {"linuxfb", "libqt6gui6"},
      {"vkkhrdisplay", "libqt6gui6"}, {"eglfs", "libqt6opengl6"},     {"minimalegl", "libqt6opengl6"},
      {"vnc", "qt6-qpa-plugins"},
  };
  for (const auto& p : packages)
    if (plugin == QLatin1String(p.Plugin)) return p.Package;
  return nullptr;
}

// A platform plugin Qt was asked for but did not find, and the folder it
// looked in.
struct TMissingPlugin {
  QString Name, Folder;
};

// The missing plugins, as Qt's messages of the start name them.
std::vector<TMissingPlugin> MissingPlugins(const QString& fatalText) {
  static const QRegularExpression notFound(
      QStringLiteral("Could not find the Qt platform plugin \"([^\"]*)\"(?: in \"([^\"]*)\")?"));
  std::vector<TMissingPlugin> missing;
  auto collect = [&](const QString& text) {
    for (auto it = notFound.globalMatch(text); it.hasNext();) {
      const QRegularExpressionMatch match = it.next();
      bool known = false;
      for (const TMissingPlugin& m : missing) known = known || m.Name == match.captured(1);
      if (known) continue;
      // Qt names a folder only when told one; else its own is meant.
      QString folder = match.captured(2);
      if (folder.isEmpty()) folder = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
      missing.push_back({match.captured(1), folder});
    }
  };
  for (const TMessage& m : gStart->Held) collect(m.Text);
  collect(fatalText);
  return missing;
}

std::string NotInstalled(const std::vector<TMissingPlugin>& plugins) {
  std::string said;
  for (const TMissingPlugin& plugin : plugins) {
    const char* package = PluginPackage(plugin.Name);
    said += (said.empty() ? "" : "; ") + std::string("Qt's platform plugin \"") + plugin.Name.toStdString() +
            "\" is not installed (not in " + plugin.Folder.toStdString() + "; " +
            (package ? std::string("the Debian package ") + package + " brings it"
                     : std::string("no Debian package is known to bring it")) +
            ")";
  }
  return said;
}

[[noreturn]] void CannotOpenDisplay(const QString& fatalText) {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const std::vector<TMissingPlugin> missing = MissingPlugins(fatalText);
  // Every platform asked for is missing (a list is tried in turn, each with
  // its options after a colon): the display is not to blame.
  bool onlyMissing = !missing.empty();
  const QStringList asked =
      QString::fromLocal8Bit(platform ? platform : "").split(QLatin1Char(';'), Qt::SkipEmptyParts);
  for (const QString& name : asked) {
    bool found = false;
    for (const TMissingPlugin& m : missing) found = found || m.Name == name.section(QLatin1Char(':'), 0, 0);
    onlyMissing = onlyMissing && found;
  }
  if (onlyMissing) {
    std::fprintf(stderr, "%s: %s\n", gStart->Program, NotInstalled(missing).c_str());
    std::fflush(stderr);
    std::_Exit(1);  // nothing has been made that needs tearing down
  }
  std::string tried = std::string("Qt platform ") + (platform ? "\"" + std::string(platform) + "\"" : "by default") +
                      ", " + Quoted("DISPLAY");
  if (std::getenv("WAYLAND_DISPLAY")) tried += ", " + Quoted("WAYLAND_DISPLAY");
  // The first thing Qt complained of is usually the reason ("could not
  // connect to display").
  std::string reason;
  for (const TMessage& m : gStart->Held)
    if (m.Type != QtDebugMsg && m.Type != QtInfoMsg &&
        !m.Text.contains(QLatin1String("Could not find the Qt platform plugin"))) {
      reason = ": " + m.Text.split(QLatin1Char('\n')).front().toStdString();
      break;
    }
  if (!missing.empty()) reason += "; " + NotInstalled(missing);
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
    if (IsDisplayFailure(text)) CannotOpenDisplay(text);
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
