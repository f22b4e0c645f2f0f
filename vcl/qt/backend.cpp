#include "vcl/qt/backend.h"

#include <cerrno>  // program_invocation_name

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>

#include "vcl/qt/accessibility.h"
#include "vcl/qt/application_start.h"
#include "vcl/qt/bit_btn_peer.h"
#include "vcl/qt/contrast.h"
#include "vcl/qt/fonts.h"
#include "vcl/qt/form_peer.h"
#include "vcl/qt/radio_group_peer.h"
#include "vcl/qt/simple_peers.h"
#include "vcl/qt/up_down_peer.h"

namespace vcl::qt {

TQtBackend::TQtBackend(std::function<TShowState()> launchShowState)
    : FProgramName(program_invocation_name), FLaunchShowState(std::move(launchShowState)) {
  FArgv[0] = FProgramName.data();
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
  MakeDisabledTextLegible(palette);
  QApplication::setPalette(palette);
  // The program's icon, if it carries one, marks all its windows. It is an
  // XPM image; saying so spares probing every image plugin.
  QPixmap icon;
  if (icon.load(QStringLiteral(":/resources/MAINICON"), "XPM")) QApplication::setWindowIcon(QIcon(icon));

  RegisterPeer<TForm>([this](TForm& c) { return std::make_unique<TQtFormPeer>(*this, c); });
  RegisterPeer<TPanel>([this](TPanel& c) { return std::make_unique<TQtPanelPeer>(*this, c); });
  RegisterPeer<TGroupBox>([this](TGroupBox& c) { return std::make_unique<TQtGroupBoxPeer>(*this, c); });
  RegisterPeer<TLabel>([this](TLabel& c) { return std::make_unique<TQtLabelPeer>(*this, c); });
  RegisterPeer<TStaticText>([this](TStaticText& c) { return std::make_unique<TQtLabelPeer>(*this, c); });
  RegisterPeer<TEdit>([this](TEdit& c) { return std::make_unique<TQtEditPeer>(*this, c); });
  RegisterPeer<TUpDown>([this](TUpDown& c) { return std::make_unique<TQtUpDownPeer>(*this, c); });
  RegisterPeer<TRadioGroup>([this](TRadioGroup& c) { return std::make_unique<TQtRadioGroupPeer>(*this, c); });
  RegisterPeer<TBitBtn>([this](TBitBtn& c) { return std::make_unique<TQtBitBtnPeer>(*this, c); });
}

TQtBackend::~TQtBackend() = default;

std::optional<std::string> TQtBackend::Resource(std::string_view name) const {
  QFile file(QStringLiteral(":/resources/") + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll().toStdString();
}

std::string TQtBackend::ExecutablePath() const { return QCoreApplication::applicationFilePath().toStdString(); }

TShowState TQtBackend::LaunchShowState() const { return FLaunchShowState ? FLaunchShowState() : TShowState::Normal; }

void TQtBackend::RunLoop() { QApplication::exec(); }

void TQtBackend::Quit() { QCoreApplication::quit(); }

void TQtBackend::ReleaseInput() {
  for (QWidget* w : QApplication::allWidgets())
    if (auto* arrows = qobject_cast<TUpDownWidget*>(w)) arrows->Release();
}

void TQtBackend::ShowError(const std::string& title, const std::string& message, std::function<void()> closed) {
  // Modal: QMessageBox::critical returns once the box is dismissed.
  QMessageBox::critical(QApplication::activeWindow(), QString::fromStdString(title), QString::fromStdString(message));
  closed();
}

}  // namespace vcl::qt
