#include "vcl/application.h"

#include <cstdio>

namespace vcl {

namespace {
// The application object; it holds no toolkit object until first needed.
TApplication TheApplication;
}  // namespace

TApplication* const Application = &TheApplication;

TFormHost& DefaultFormHost() { return TheApplication; }

TApplication& ApplicationOf(const TComponent& form) {
  auto* owner = dynamic_cast<TApplication*>(form.Owner());
  return owner ? *owner : TheApplication;
}

TApplication::TApplication(std::unique_ptr<TBackend> backend) : TComponent(nullptr) {
  if (backend) InstallBackend(std::move(backend));
}

TApplication::~TApplication() {
  // The references are not cleared here: at this point they may have gone
  // out of scope before the application. Run clears them.
  FFormReferences.clear();
  DestroyComponents();
  FBackend.reset();
}

void TApplication::ClearFormReferences() {
  for (const TFormReference& r : FFormReferences) r.Clear();
  FFormReferences.clear();
}

void TApplication::Notification(TComponent* component) {
  // A form freed before the application leaves no dangling reference.
  std::erase_if(FFormReferences, [component](const TFormReference& r) {
    if (r.Form != component) return false;
    r.Clear();
    return true;
  });
  if (component == FMainForm) FMainForm = nullptr;
}

void TApplication::FormFailed(TComponent* made, std::exception_ptr error) {
  if (FMainForm) std::rethrow_exception(error);  // a later form: the caller's to handle
  // Never half a window: a form whose window could not be made goes (and
  // its reference is cleared with it).
  delete made;
  FStartFailed = true;
  FExitCode = 1;
  std::string message = "The program could not start.";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
  }
  // One plain write: no formatting, so that no printf comes along (on
  // Windows, a static link would carry mingw-w64's whole printf for this
  // one line).
  const std::string line = Title() + ": " + message + "\n";
  std::fputs(line.c_str(), stderr);
  // Out before the box waits for a person: a run-time may hold standard
  // error back when it is not a console (msvcrt does, into a pipe).
  std::fflush(stderr);
  HandleException(error);
}

void TApplication::Initialize() {
  if (InitProc) InitProc();
}

void TApplication::FormCreated(TForm& form) {
  if (FMainForm) return;
  // Its window first: only a form that has one becomes the main form, so a
  // failure here is a failed start like a broken layout.
  form.CreateHandle(Backend());
  FMainForm = &form;
}

void TApplication::FormClosed(TForm& form) {
  if (&form == FMainForm) Terminate();
}

void TApplication::Run() {
  if (FMainForm && !FTerminated && !FStartFailed) {
    FMainForm->ShowWith(Backend().LaunchShowState());
    if (!FTerminated) FBackend->RunLoop();
  }
  FMainForm = nullptr;
  DestroyComponents();
  ClearFormReferences();
  FBackend.reset();
}

void TApplication::Terminate() {
  FTerminated = true;
  if (FBackend) FBackend->Quit();
}

std::string TApplication::Title() { return DefaultTitle(Backend().ExecutablePath()); }

TBackend& TApplication::Backend() {
  if (!FBackend) InstallBackend(CreateDefaultBackend());
  return *FBackend;
}

void TApplication::InstallBackend(std::unique_ptr<TBackend> backend) {
  FBackend = std::move(backend);
  FBackend->OnException = [this](std::exception_ptr error) { HandleException(error); };
}

void TApplication::HandleException(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const EAbort&) {
    // dropped without a word, by design
  } catch (const std::exception& e) {
    std::string message = e.what();
    if (!message.empty() && message.back() != '.') message += '.';
    ShowErrorBox(message);
  } catch (...) {
    ShowErrorBox("Unknown error.");
  }
}

void TApplication::ShowErrorBox(const std::string& message) {
  TBackend& backend = Backend();
  // A held arrow lets go: the box takes the input, the press never ends.
  backend.ReleaseInput();
  FShowingError = true;
  try {
    backend.ShowError(Title(), message, [this] { FShowingError = false; });
  } catch (...) {
    FShowingError = false;
    throw;
  }
}

std::string DefaultTitle(std::string_view programPath) {
  const auto slash = programPath.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? programPath : programPath.substr(slash + 1);
  name = name.substr(0, name.find('.'));
  std::string title(name);
  for (std::size_t i = 1; i < title.size(); ++i)
    if (title[i] >= 'A' && title[i] <= 'Z') title[i] = static_cast<char>(title[i] - 'A' + 'a');
  return title;
}

}  // namespace vcl
