// What is the web backend's own, driven through the same real input as the
// shared suite: the error box, the page's title and what assistive
// technology reads from the arrow pairs.

#include <emscripten/val.h>

#include <stdexcept>

#include "caesar/caesar.h"
#include "vcl/application.h"
#include "window_fixture.h"

using emscripten::val;
using namespace vcl;

namespace {

val Query(const std::string& selector) { return val::global("document").call<val>("querySelector", selector); }

std::string Attribute(const std::string& selector, const char* name) {
  val value = Query(selector).call<val>("getAttribute", std::string(name));
  return value.isString() ? value.as<std::string>() : "";
}

// The text of the elements an aria-labelledby names.
std::string LabelledBy(const std::string& selector) {
  std::string text, ids = Attribute(selector, "aria-labelledby");
  for (std::size_t at = 0; at < ids.size();) {
    const std::size_t end = std::min(ids.find(' ', at), ids.size());
    text += Query("#" + ids.substr(at, end - at))["textContent"].as<std::string>();
    at = end + 1;
  }
  return text;
}

using WebWindow = CipherWindow;

TEST_F(WebWindow, AnEscapedErrorShowsAModalBoxAndTheProgramGoesOn) {
  D().Form().BitBtn2->OnClick = [](TObject*) { throw std::runtime_error("Retry went wrong"); };
  D().Click("BitBtn2");
  ASSERT_TRUE(D().WaitUntil([] { return !Query("dialog.vcl-error[open]").isNull(); })) << "no error box";
  // Modal: the page's own top layer, the window behind it inert.
  EXPECT_TRUE(Query("dialog.vcl-error").call<bool>("matches", std::string(":modal")));
  EXPECT_EQ(Query("dialog.vcl-error .vcl-error-title")["textContent"].as<std::string>(),
            D().Application().Title());
  EXPECT_EQ(D().Application().Title(), "behaviour_web");
  EXPECT_EQ(Query("dialog.vcl-error .vcl-error-message")["textContent"].as<std::string>(), "Retry went wrong.");
  // Its OK has the focus: Enter closes it, and the window works on.
  D().Key(vkReturn);
  ASSERT_TRUE(D().WaitUntil([] { return Query("dialog.vcl-error[open]").isNull(); })) << "the box stayed";
  D().ClickArrow("UpDown1", true);
  TShown expected = AtStart();
  expected.Input = "B";
  EXPECT_TRUE(Shows(expected));
  EXPECT_TRUE(D().WindowShown());
}

TEST_F(WebWindow, ThePageIsTitledAsTheWindow) {
  EXPECT_EQ(val::global("document")["title"].as<std::string>(), "C\xC3\x84SAR-Chiffrierung");
}

// Each arrow pair reads as a spin button valued and named like its box, and
// follows both as they change.
TEST_F(WebWindow, ArrowPairsReadAsTheirBoxes) {
  const std::string spin1 = "#Form1-UpDown1", spin2 = "#Form1-UpDown2";
  EXPECT_EQ(Attribute(spin1, "role"), "spinbutton");
  EXPECT_EQ(Attribute(spin1, "aria-valuetext"), "A");
  EXPECT_EQ(Attribute(spin1, "aria-valuenow"), "65");
  EXPECT_EQ(Attribute(spin1, "aria-valuemin"), "65");
  EXPECT_EQ(Attribute(spin1, "aria-valuemax"), "90");
  EXPECT_EQ(Attribute(spin2, "aria-valuetext"), "C");
  EXPECT_EQ(LabelledBy(spin1), "Plaintext");
  EXPECT_EQ(LabelledBy(spin2), "Key");

  D().ClickArrow("UpDown2", false);
  D().ClickItem("RadioGroup1", 1);
  TShown expected = AtStart();
  expected.Key = "B";
  expected.Shift = "1";
  expected.Direction = 1;
  std::swap(expected.Label1, expected.Label2);
  ASSERT_TRUE(Shows(expected));
  EXPECT_EQ(Attribute(spin2, "aria-valuetext"), "B");
  EXPECT_EQ(Attribute(spin2, "aria-valuenow"), "66");
  EXPECT_EQ(LabelledBy(spin1), "Ciphertext");
}

}  // namespace
