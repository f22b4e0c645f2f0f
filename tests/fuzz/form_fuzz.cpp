// Feeds arbitrary bytes to the form reader along the build's layout check's
// route (caesar/form_check.cpp): the cipher window's class reads them as its
// resource TFORM1 on the headless backend. A fault in the description
// (EFormError) is the reader's answer; anything else that comes out, and
// anything the sanitizers see (a crash, a leak, undefined behaviour), is a
// finding. So is a failed read that leaves controls on the form.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "caesar/caesar.h"
#include "vcl/application.h"
#include "vcl/form_error.h"
#include "vcl/form_reader.h"
#include "vcl/headless_backend.h"

namespace {

[[noreturn]] void Finding(const std::string& what) {
  std::fprintf(stderr, "form_fuzz: %s\n", what.c_str());
  std::abort();  // libFuzzer saves the input that led here
}

const std::string& Layout() {
  static const std::string text = [] {
    std::ifstream file(CAESAR_LAYOUT_FILE, std::ios::binary);
    if (!file) Finding("cannot open " CAESAR_LAYOUT_FILE);
    std::ostringstream out;
    out << file.rdbuf();
    return out.str();
  }();
  return text;
}

// Made from the real layout, a form of the cipher window's own class, whose
// controls are then freed; the bytes are read into it again, so that what a
// failed read leaves behind can be seen (the constructor's failure takes
// the whole form with it).
void CheckNothingLeft(vcl::TApplication& application, const std::string& text) {
  auto& backend = static_cast<vcl::THeadlessBackend&>(application.Backend());
  backend.Resources["TFORM1"] = Layout();
  TForm1 form(&application);
  form.DestroyComponents();
  try {
    vcl::ReadForm(form, "TFORM1", text);
    return;
  } catch (const vcl::EFormError&) {
  }
  if (form.ComponentCount() != 0 || form.ControlCount() != 0 || !form.TabList().empty())
    Finding("a failed read left " + std::to_string(form.ComponentCount()) + " components on the form");
  const auto anyFilled = [](const auto*... fields) { return ((fields != nullptr) || ...); };
  if (anyFilled(form.Panel1, form.GroupBox1, form.GroupBox2, form.GroupBox3, form.RadioGroup1, form.Label1, form.Label2,
                form.BitBtn1, form.BitBtn2, form.BitBtn3, form.StaticText1, form.Edit1, form.UpDown1, form.Edit2,
                form.UpDown2, form.Edit3, form.Edit4, form.StaticText2, form.StaticText3, form.StaticText4))
    Finding("a failed read left a field filled");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Layout();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto backend = std::make_unique<vcl::THeadlessBackend>();
  backend->Resources["TFORM1"] = text;
  vcl::TApplication application(std::move(backend));
  try {
    TForm1 form(&application);
  } catch (const vcl::EFormError&) {
    if (application.ComponentCount() != 0) Finding("a failed form is still owned by the application");
    CheckNothingLeft(application, text);
  } catch (const std::exception& e) {
    Finding(std::string("not a form error: ") + e.what());
  }
  return 0;
}
