// Reads the cipher window's layout file as the program will read it, and
// fails with the reader's message if it is broken.
//
// usage: caesar_form_check LAYOUT.dfm

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "caesar/caesar.h"
#include "vcl/application.h"
#include "vcl/form_error.h"
#include "vcl/headless_backend.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s LAYOUT.dfm\n", argv[0]);
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "%s: error: cannot open the layout\n", argv[1]);
    return 1;
  }
  std::ostringstream text;
  text << file.rdbuf();

  auto backend = std::make_unique<vcl::THeadlessBackend>();
  backend->Resources["TFORM1"] = text.str();
  vcl::TApplication application(std::move(backend));
  try {
    TForm1 form(&application);
  } catch (const vcl::EFormError& e) {
    // "file:line:column: error: …" lets editors and build logs point at it.
    std::fprintf(stderr, "%s:%d:%d: error: %s\n", argv[1], e.Where().Line, e.Where().Column, e.what());
    return 1;
  }
  return 0;
}
