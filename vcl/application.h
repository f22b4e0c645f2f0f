#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/backend.h"
#include "vcl/component.h"
#include "vcl/form.h"

namespace vcl {

// The silent abort: escapes a handler without an error box.
class EAbort : public std::runtime_error {
 public:
  EAbort() : std::runtime_error("Operation aborted") {}
};

// The one application object: owns the forms and the backend, runs the
// event loop, and reports errors that escape a handler.
class TApplication : public TComponent, public TFormHost {
 public:
  explicit TApplication(std::unique_ptr<TBackend> backend = nullptr);
  ~TApplication() override;

  // Runs InitProc if one is installed.
  void Initialize();

  // Makes a form owned by the application; the first becomes the main form
  // and gets its window at once. `reference` is cleared when the form is
  // freed before the application or by Run, so it must live that long.
  // If the main form cannot be made (its layout, or its window), it is
  // freed, the error is shown and printed, and Run returns at once with
  // ExitCode 1.
  template <class T>
  void CreateForm(T*& reference) {
    reference = nullptr;
    T* form = nullptr;
    try {
      form = new T(this);  // owned by the application from here on
      FFormReferences.push_back({form, [&reference] { reference = nullptr; }});
      reference = form;
      FormCreated(*form);
    } catch (...) {
      FormFailed(form, std::current_exception());
    }
  }

  // Shows the main form and runs the event loop until Terminate; then frees
  // the forms and the backend, since the toolkit must go before the process.
  // The program's entry ends with ExitCode.
  void Run();
  void Terminate();
  bool Terminated() const { return FTerminated; }

  TForm* MainForm() const { return FMainForm; }
  // The program file's name without folder and without everything from its
  // first full stop, letters after the first in lower case.
  std::string Title();

  TBackend& Backend();
  // Reports an error that escaped a handler; the loop goes on.
  void HandleException(std::exception_ptr error);
  // While the error box is up, on every backend: from the moment it is
  // asked for until it has been dismissed.
  bool ShowingError() const { return FShowingError; }
  // What the program should end with: 0, or 1 after a failed start.
  int ExitCode() const { return FExitCode; }

  std::function<void()> InitProc;

  // What the forms it owns ask of it.
  TPeerFactory& FormBackend() override { return Backend(); }
  void FormClosed(TForm& form) override;
  bool ModalBoxShowing() const override { return FShowingError; }

 private:
  void FormCreated(TForm& form);
  void FormFailed(TComponent* made, std::exception_ptr error);
  void ShowErrorBox(const std::string& message);
  void Notification(TComponent* component) override;
  void ClearFormReferences();

  struct TFormReference {
    TComponent* Form;
    std::function<void()> Clear;
  };
  std::vector<TFormReference> FFormReferences;
  bool FShowingError = false;
  bool FStartFailed = false;
  int FExitCode = 0;
  void InstallBackend(std::unique_ptr<TBackend> backend);

  std::unique_ptr<TBackend> FBackend;
  TForm* FMainForm = nullptr;
  bool FTerminated = false;
};

std::string DefaultTitle(std::string_view programPath);

// Created before the program's entry runs.
extern TApplication* const Application;

// The application that owns `form`, or else the program's own.
TApplication& ApplicationOf(const TComponent& form);

}  // namespace vcl
