#include "vcl/application.h"

#include "vcl/form.h"

namespace vcl {

namespace {
// The application object; it holds no toolkit object until first needed.
TApplication TheApplication;
}  // namespace

TApplication* const Application = &TheApplication;

TApplication::TApplication(std::unique_ptr<TBackend> backend) : TComponent(nullptr) {
  if (backend) InstallBackend(std::move(backend));
}

TApplication::~TApplication() {
  DestroyComponents();
  FBackend.reset();
}

void TApplication::Initialize() {
  if (InitProc) InitProc();
}

void TApplication::FormCreated(TForm& form) {
  if (FMainForm) return;
  FMainForm = &form;
  form.CreateHandle(Backend());
}

void TApplication::Run() {
  if (FMainForm && !FTerminated) {
    FMainForm->ShowWith(Backend().LaunchShowState());
    if (!FTerminated) FBackend->RunLoop();
  }
  FMainForm = nullptr;
  DestroyComponents();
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
    Backend().ShowError(Title(), message);
  } catch (...) {
    Backend().ShowError(Title(), "Unknown error.");
  }
}

std::string DefaultTitle(std::string_view programPath) {
  const auto slash = programPath.find_last_of('/');
  std::string_view name = slash == std::string_view::npos ? programPath : programPath.substr(slash + 1);
  name = name.substr(0, name.find('.'));
  std::string title(name);
  for (std::size_t i = 1; i < title.size(); ++i)
    if (title[i] >= 'A' && title[i] <= 'Z') title[i] = static_cast<char>(title[i] - 'A' + 'a');
  return title;
}

}  // namespace vcl
