/*
 * Initializes the application, creates its form, runs it, then returns its exit code.
 */
#include "caesar/caesar.h"
#include "vcl/application.h"

using vcl::Application;

int main() {
  Application->Initialize();
  Application->CreateForm(Form1);
  Application->Run();
  return Application->ExitCode();
}
