/*
 * Sets up the Qt side of the toolkit. The constructor starts or adopts the QApplication and
 * applies program-wide fonts, palette, accessibility and icon. After that, each CreatePeer
 * overload builds the Qt peer for one kind of control, bound back to this backend; labels and
 * static texts share one peer class. The remaining methods wrap application-wide services:
 * embedded resources, the event loop and its end, the launch show state, releasing held arrows and
 * error boxes.
 */
#include "vcl/qt/qt_backend.h"

#include <cerrno>  // program_invocation_name

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>

#include "vcl/qt/accessible_factory.h"
#include "vcl/qt/application_start.h"
#include "vcl/qt/bit_btn_peer.h"
#include "vcl/qt/contrast.h"
#include "vcl/qt/fonts.h"
#include "vcl/qt/form_window.h"
#include "vcl/qt/radio_group_peer.h"
#include "vcl/qt/simple_peers.h"
#include "vcl/qt/up_down_widget.h"

namespace vcl::qt {

TQtBackend::TQtBackend(std::function<TShowState()> launchShowState)
    : FProgramName(program_invocation_name), FLaunchShowState(std::move(launchShowState)) {
  // QApplication keeps the argc and argv it is given, so argv[0] points into the FProgramName
  // member, which lives as long as the backend.
  FArgv[0] = FProgramName.data();
  // An application that already exists is reused and left unowned; only one started here is held
  // in FOwnApplication.
  if (!QApplication::instance()) FOwnApplication = StartApplication(FArgc, FArgv);
  // The application object decides when the program ends.
  QApplication::setQuitOnLastWindowClosed(false);
  InstallFontSubstitutes();
  QAccessible::installFactory(&AccessibleFactory);
  // The controls' own default font, so that no widget lays out text in a
  // face that nothing shows.
  QApplication::setFont(ToQFont(TFont()));
  // Greyed texts (the display boxes, a disarmed OK) must stay legible.
  QPalette palette = QApplication::palette();
  // Only the disabled text colours are adjusted; the copy is then set back for every widget.
  MakeDisabledTextLegible(palette);
  QApplication::setPalette(palette);
  // The program's icon, if it carries one, marks all its windows. It is an
  // XPM image; saying so spares probing every image plugin.
  QPixmap icon;
  if (icon.load(QStringLiteral(":/resources/MAINICON"), "XPM")) QApplication::setWindowIcon(QIcon(icon));
}

TQtBackend::~TQtBackend() = default;

std::unique_ptr<TFormPeer> TQtBackend::CreatePeer(TForm& control) {
  return std::make_unique<TQtFormPeer>(*this, control);
}
std::unique_ptr<TControlPeer> TQtBackend::CreatePeer(TPanel& control) {
  return std::make_unique<TQtPanelPeer>(*this, control);
}
std::unique_ptr<TControlPeer> TQtBackend::CreatePeer(TGroupBox& control) {
  return std::make_unique<TQtGroupBoxPeer>(*this, control);
}
std::unique_ptr<TControlPeer> TQtBackend::CreatePeer(TLabel& control) {
  return std::make_unique<TQtLabelPeer>(*this, control);
}
std::unique_ptr<TControlPeer> TQtBackend::CreatePeer(TStaticText& control) {
  return std::make_unique<TQtLabelPeer>(*this, control);
}
std::unique_ptr<TControlPeer> TQtBackend::CreatePeer(TEdit& control) {
  return std::make_unique<TQtEditPeer>(*this, control);
}
std::unique_ptr<TUpDownPeer> TQtBackend::CreatePeer(TUpDown& control) {
  return std::make_unique<TQtUpDownPeer>(*this, control);
}
std::unique_ptr<TControlPeer> TQtBackend::CreatePeer(TRadioGroup& control) {
  return std::make_unique<TQtRadioGroupPeer>(*this, control);
}
std::unique_ptr<TControlPeer> TQtBackend::CreatePeer(TBitBtn& control) {
  return std::make_unique<TQtBitBtnPeer>(*this, control);
}

// The name is converted with its explicit length because a string_view need not end in a null; a
// missing or unopenable resource gives nullopt, while an empty file gives an empty string.
std::optional<std::string> TQtBackend::Resource(std::string_view name) const {
  QFile file(QStringLiteral(":/resources/") + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll().toStdString();
}

std::string TQtBackend::ExecutablePath() const { return QCoreApplication::applicationFilePath().toStdString(); }

// Without a callback the program launches in the normal state.
TShowState TQtBackend::LaunchShowState() const {
  return FLaunchShowState ? FLaunchShowState() : TShowState::Normal;
}

void TQtBackend::RunLoop() { QApplication::exec(); }

void TQtBackend::Quit() { QCoreApplication::quit(); }

// Walks every widget of the application, so any held up-down arrow is let go and stops repeating.
void TQtBackend::ReleaseInput() {
  for (QWidget* w : QApplication::allWidgets())
    if (auto* arrows = qobject_cast<TUpDownWidget*>(w)) arrows->Release();
}

void TQtBackend::ShowError(const std::string& title, const std::string& message) {
  // The active window may be none, and then the box has no parent.
  QMessageBox::critical(QApplication::activeWindow(), QString::fromStdString(title), QString::fromStdString(message));
}

}  // namespace vcl::qt
