// What is the web backend's own, driven through the same real input as the
// shared suite: the error box, the page's title, the tab stops, the
// captions' marks, what assistive technology reads from the arrow pairs and
// hears from the live region, and the keys the form keeps from the page.

#include <emscripten/emscripten.h>
#include <emscripten/val.h>

#include <stdexcept>
#include <vector>

#include "caesar/caesar.h"
#include "vcl/accessibility.h"
#include "vcl/application.h"
#include "window_fixture.h"

using emscripten::val;
using namespace vcl;

// Records what the live region holds after each change to it, from now on.
EM_JS(void, vcl_test_watch_region, (), {
  const region = document.querySelector('#Form1 [role=status]');
  Module['vclRegionSeen'] = [];
  Module['vclRegionObserver'] = new MutationObserver(() => Module['vclRegionSeen'].push(region.textContent));
  Module['vclRegionObserver'].observe(region, {childList : true, characterData : true, subtree : true});
});
EM_JS(void, vcl_test_unwatch_region, (), {
  if (Module['vclRegionObserver']) Module['vclRegionObserver'].disconnect();
  delete Module['vclRegionObserver'];
  delete Module['vclRegionSeen'];
});

// Records every key that goes down (window, capture: before the form sees
// it) and every key that reaches the page after the form (document, bubble).
EM_JS(void, vcl_test_watch_keys, (), {
  Module['vclKeysDown'] = [];
  Module['vclKeysReached'] = [];
  // Modifiers alone are no key of the form's.
  const modifier = e => ['Alt', 'Shift', 'Control', 'Meta'].includes(e.key);
  Module['vclKeyDown'] = e => { if (!modifier(e)) Module['vclKeysDown'].push(e.key); };
  Module['vclKeyReached'] = e => {
    if (!modifier(e)) Module['vclKeysReached'].push(e.key + (e.defaultPrevented ? " prevented" : ""));
  };
  window.addEventListener('keydown', Module['vclKeyDown'], true);
  document.addEventListener('keydown', Module['vclKeyReached']);
});
EM_JS(void, vcl_test_unwatch_keys, (), {
  window.removeEventListener('keydown', Module['vclKeyDown'], true);
  document.removeEventListener('keydown', Module['vclKeyReached']);
  delete Module['vclKeysDown'];
  delete Module['vclKeysReached'];
});

namespace {

val Query(const std::string& selector) { return val::global("document").call<val>("querySelector", selector); }

std::vector<std::string> Strings(val array) {
  std::vector<std::string> out;
  for (int i = 0, n = array["length"].as<int>(); i < n; ++i) out.push_back(array[i].as<std::string>());
  return out;
}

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

// The tab indexes of the elements that take a control's focus: the radio
// items for a radio group, else the control's own element.
std::vector<int> TabIndexes(const std::string& control) {
  val element = Query("#Form1-" + control);
  val inputs = element.call<val>("querySelectorAll", std::string("input[type=radio]"));
  std::vector<int> out;
  for (int i = 0, n = inputs["length"].as<int>(); i < n; ++i) out.push_back(inputs[i]["tabIndex"].as<int>());
  if (out.empty()) out.push_back(element["tabIndex"].as<int>());
  return out;
}

// The name the core states for a control.
std::string CoreName(const TControl& control) { return AccessibleInfo(control).Name; }

std::string LiveText() { return Query("#Form1 [role=status]")["textContent"].as<std::string>(); }

using WebWindow = CipherWindow;

TEST_F(WebWindow, AnEscapedErrorShowsAModalBoxThatHoldsTheWindowUntilClosed) {
  D().Form().BitBtn2->OnClick = [](TObject*) { throw std::runtime_error("Retry went wrong"); };
  D().Click("BitBtn2");
  ASSERT_TRUE(D().WaitUntil([] { return !Query("dialog.vcl-error[open]").isNull(); })) << "no error box";
  // Modal: the page's own top layer, the window behind it inert.
  EXPECT_TRUE(Query("dialog.vcl-error").call<bool>("matches", std::string(":modal")));
  EXPECT_EQ(Query("dialog.vcl-error .vcl-error-title")["textContent"].as<std::string>(), D().Application().Title());
  EXPECT_EQ(D().Application().Title(), "behaviour_web");
  EXPECT_EQ(Query("dialog.vcl-error .vcl-error-message")["textContent"].as<std::string>(), "Retry went wrong.");
  // Up for as long as the page shows it, as a native box is.
  EXPECT_TRUE(D().Application().ShowingError());
  // Neither the arrow key nor a click on an arrow steps while it is up.
  D().Key(vkUp);
  D().ClickArrow("UpDown1", true);
  // Its OK has the focus: Enter closes it, and the window works on.
  D().Key(vkReturn);
  ASSERT_TRUE(D().WaitUntil([] { return Query("dialog.vcl-error[open]").isNull(); })) << "the box stayed";
  EXPECT_TRUE(D().WaitUntil([&] { return !D().Application().ShowingError(); })) << "the box still counts as up";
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
  // Named by the caption the core names for their boxes.
  EXPECT_EQ(Attribute(spin1, "aria-labelledby"), "Form1-Label1");
  EXPECT_EQ(Attribute(spin2, "aria-labelledby"), "Form1-StaticText1");
  const std::string input = CoreName(*D().Form().UpDown1);
  ASSERT_FALSE(input.empty());
  EXPECT_EQ(LabelledBy(spin1), input);
  EXPECT_EQ(LabelledBy(spin2), CoreName(*D().Form().UpDown2));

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
  ASSERT_NE(CoreName(*D().Form().UpDown1), input);
  EXPECT_EQ(LabelledBy(spin1), CoreName(*D().Form().UpDown1));
}

// A caption names what the core says it names, also once that changes:
// its box by the page's own label link, the arrows at the box by reference.
TEST_F(WebWindow, ACaptionsLinkFollowsItsFocusControl) {
  const std::string caption = "#Form1-StaticText1", spin = "#Form1-UpDown2";
  ASSERT_EQ(Query(caption)["htmlFor"].as<std::string>(), "Form1-Edit2");
  ASSERT_EQ(Attribute(spin, "aria-labelledby"), "Form1-StaticText1");
  // "Arbeitsstand:" names a caption, which the core reads as nothing named.
  EXPECT_EQ(Attribute("#Form1-StaticText3", "for"), "");

  D().Form().StaticText1->SetFocusControl(nullptr);
  EXPECT_EQ(Attribute(caption, "for"), "");
  EXPECT_EQ(Attribute(spin, "aria-labelledby"), "");
  EXPECT_EQ(Attribute(spin, "aria-label"), "");

  D().Form().StaticText1->SetFocusControl(D().Form().Edit2);
  EXPECT_EQ(Query(caption)["htmlFor"].as<std::string>(), "Form1-Edit2");
  ASSERT_FALSE(CoreName(*D().Form().UpDown2).empty());
  EXPECT_EQ(LabelledBy(spin), CoreName(*D().Form().UpDown2));
}

// Tab stops are in the page's Tab order, everything else is not; the
// layout's controls all are, the boxes never.
TEST_F(WebWindow, OnlyTabStopsAreInThePagesTabOrder) {
  const std::pair<const char*, int> cases[] = {{"UpDown1", 0}, {"UpDown2", 0}, {"RadioGroup1", 0}, {"BitBtn1", 0},
                                               {"BitBtn2", 0}, {"BitBtn3", 0}, {"Edit1", -1},      {"Edit2", -1},
                                               {"Edit3", -1},  {"Edit4", -1}};
  for (const auto& [control, index] : cases)
    for (int seen : TabIndexes(control)) EXPECT_EQ(seen, index) << control;
  EXPECT_EQ(Query("#Form1")["tabIndex"].as<int>(), -1);
  EXPECT_EQ(Query("#Form1 .vcl-close")["tabIndex"].as<int>(), -1);
}

class WebTabStop : public CipherWindow, public testing::WithParamInterface<const char*> {};

TEST_P(WebTabStop, AControlThatIsNoTabStopIsPassedOver) {
  const std::string control = GetParam();
  auto* win = dynamic_cast<TWinControl*>(D().Form().FindComponent(control));
  ASSERT_NE(win, nullptr);
  win->SetTabStop(false);
  for (int seen : TabIndexes(control)) EXPECT_EQ(seen, -1) << control;
  // A whole round from the first arrow pair back to it never stops there.
  ASSERT_TRUE(D().WaitUntil([&] { return D().Focused() == "UpDown1"; }));
  std::vector<std::string> round;
  do {
    D().Key(vkTab);
    round.push_back(D().Focused());
  } while (round.back() != "UpDown1" && round.size() < 8);
  EXPECT_EQ(round.size(), 5u) << "the round took " << round.size() << " steps";
  for (const std::string& reached : round) EXPECT_NE(reached, control);

  win->SetTabStop(true);
  for (int seen : TabIndexes(control)) EXPECT_EQ(seen, 0) << control;
  EXPECT_TRUE(TabTo(control));
}

INSTANTIATE_TEST_SUITE_P(Controls, WebTabStop, testing::Values("UpDown2", "RadioGroup1", "BitBtn2"));

struct TMarks {
  const char* Name;
  const char* Caption;
  const char* Shown;
  const char* Underlined;  // "" for none
  const char* Shortcut;    // "" for none
};
void PrintTo(const TMarks& c, std::ostream* os) { *os << c.Name; }
class WebCaptionMarks : public CipherWindow, public testing::WithParamInterface<TMarks> {};

// Exactly the character the form presses with Alt is underlined, and
// assistive technology is told its shortcut.
TEST_P(WebCaptionMarks, OnlyTheFirstMarkIsUnderlined) {
  const TMarks& c = GetParam();
  D().Form().BitBtn2->SetCaption(c.Caption);
  val caption = Query("#Form1-BitBtn2 .vcl-caption");
  EXPECT_EQ(caption["textContent"].as<std::string>(), c.Shown);
  val underlined = caption.call<val>("querySelectorAll", std::string("u"));
  if (*c.Underlined) {
    ASSERT_EQ(underlined["length"].as<int>(), 1);
    EXPECT_EQ(underlined[0]["textContent"].as<std::string>(), c.Underlined);
  } else {
    EXPECT_EQ(underlined["length"].as<int>(), 0);
  }
  EXPECT_EQ(Attribute("#Form1-BitBtn2", "aria-keyshortcuts"), c.Shortcut);
}

INSTANTIATE_TEST_SUITE_P(Captions, WebCaptionMarks,
                         testing::Values(TMarks{"stock", "&Wiederholen", "Wiederholen", "W", "Alt+W"},
                                         TMarks{"two_marks", "&Wieder&holen", "Wiederholen", "W", "Alt+W"},
                                         TMarks{"two_marks_inside", "Wieder&hol&en", "Wiederholen", "h", "Alt+H"},
                                         TMarks{"plain_ampersand_first", "R&&D &Lab", "R&D Lab", "L", "Alt+L"},
                                         TMarks{"only_plain_ampersands", "&&Retry&&", "&Retry&", "", ""},
                                         TMarks{"mark_at_the_end", "Ende&", "Ende&", "", ""},
                                         TMarks{"marked_non_ascii",
                                                "Schlie&\xC3\x9F"
                                                "en",
                                                "Schlie\xC3\x9F"
                                                "en",
                                                "\xC3\x9F", ""},
                                         TMarks{"none", "Retry", "Retry", "", ""}),
                         [](const testing::TestParamInfo<TMarks>& info) { return std::string(info.param.Name); });

struct TOkPath {
  const char* How;
  const char* FocusAfter;  // where the focus is once OK has greyed itself
};
void PrintTo(const TOkPath& c, std::ostream* os) { *os << c.How; }
class WebAnnouncement : public CipherWindow, public testing::WithParamInterface<TOkPath> {
 protected:
  void TearDown() override {
    vcl_test_unwatch_region();
    CipherWindow::TearDown();
  }
  void PressOk() {
    if (std::string(GetParam().How) == "mouse")
      D().Click("BitBtn1");
    else
      D().Key(vkReturn);  // with the focus on no button: OK, the default
  }
};

// The result is heard where it appears, politely and without a move of the
// focus; the same result again is heard again.
TEST_P(WebAnnouncement, TheResultIsAnnouncedInTheLiveRegion) {
  val region = Query("#Form1 [role=status]");
  ASSERT_FALSE(region.isNull());
  EXPECT_EQ(Attribute("#Form1 [role=status]", "aria-live"), "polite");
  EXPECT_TRUE(Query("#Form1").call<bool>("contains", region));
  // Out of sight, but not out of the accessibility tree.
  val style = val::global("getComputedStyle")(region);
  EXPECT_NE(style["display"].as<std::string>(), "none");
  EXPECT_EQ(style["visibility"].as<std::string>(), "visible");
  EXPECT_LE(region.call<val>("getBoundingClientRect")["width"].as<double>(), 1.0);
  EXPECT_EQ(LiveText(), "");

  for (int i = 0; i < 3; ++i) D().ClickArrow("UpDown1", true);  // D, key C: encrypts to F
  TShown expected = AtStart();
  expected.Input = "D";
  ASSERT_TRUE(Shows(expected));
  PressOk();
  expected.Output = "F";
  expected.OkEnabled = false;
  ASSERT_TRUE(Shows(expected));
  // The words are the core's announcement for the result box.
  const std::string said = AnnouncementFor(*D().Form().Edit3).value_or("");
  ASSERT_FALSE(said.empty());
  EXPECT_TRUE(D().WaitUntil([&] { return LiveText() == said; })) << "the region holds " << LiveText();
  EXPECT_EQ(D().Focused(), GetParam().FocusAfter);

  // Armed again and pressed again: the same words, emptied and said anew.
  D().Key('W', ssAlt);
  expected.OkEnabled = true;
  ASSERT_TRUE(Shows(expected));
  vcl_test_watch_region();
  PressOk();
  EXPECT_TRUE(D().WaitUntil([&] {
    const auto seen = Strings(val::module_property("vclRegionSeen"));
    return seen.size() >= 2 && seen.back() == said;
  }));
  const auto seen = Strings(val::module_property("vclRegionSeen"));
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), "") << "the region was not emptied first";
  EXPECT_EQ(seen.back(), said);
}

INSTANTIATE_TEST_SUITE_P(Ok, WebAnnouncement, testing::Values(TOkPath{"mouse", ""}, TOkPath{"enter", "UpDown1"}),
                         [](const testing::TestParamInfo<TOkPath>& info) { return std::string(info.param.How); });

struct TKeyCase {
  const char* Name;
  TKey Key;
  TShiftState Shift;
  const char* PageKey;  // the key as the page names it
  bool Used;
};
void PrintTo(const TKeyCase& c, std::ostream* os) { *os << c.Name; }
class WebKeys : public CipherWindow, public testing::WithParamInterface<TKeyCase> {
 protected:
  void TearDown() override {
    vcl_test_unwatch_keys();
    CipherWindow::TearDown();
  }
};

// A key the form uses is the form's alone: neither the page nor the
// browser's default sees it (a plain letter is no accelerator anywhere). A
// key it leaves reaches the page as it was.
TEST_P(WebKeys, KeysTheFormUsesNeverReachThePage) {
  const TKeyCase& c = GetParam();
  ASSERT_TRUE(D().WaitUntil([&] { return D().Focused() == "UpDown1"; }));
  vcl_test_watch_keys();
  D().Key(c.Key, c.Shift);
  ASSERT_TRUE(D().WaitUntil([&] {
    const auto down = Strings(val::module_property("vclKeysDown"));
    return !down.empty() && down.back() == c.PageKey;
  })) << "the key never went down";
  const auto reached = Strings(val::module_property("vclKeysReached"));
  if (c.Used)
    EXPECT_TRUE(reached.empty()) << "reached the page: " << testing::PrintToString(reached);
  else
    EXPECT_EQ(reached, std::vector<std::string>{c.PageKey});
  EXPECT_TRUE(D().WindowShown());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, WebKeys,
    testing::Values(TKeyCase{"plain_c", 'C', 0, "c", true}, TKeyCase{"shift_c", 'C', ssShift, "C", true},
                    TKeyCase{"plain_w", 'W', 0, "w", true}, TKeyCase{"digit", '7', 0, "7", true},
                    TKeyCase{"alt_w", 'W', ssAlt, "w", true}, TKeyCase{"tab", vkTab, 0, "Tab", true},
                    TKeyCase{"shift_tab", vkTab, ssShift, "Tab", true}, TKeyCase{"enter", vkReturn, 0, "Enter", true},
                    TKeyCase{"up", vkUp, 0, "ArrowUp", true}, TKeyCase{"home", vkHome, 0, "Home", true},
                    TKeyCase{"end", vkEnd, 0, "End", true}, TKeyCase{"alt_x_marks_nothing", 'X', ssAlt, "x", false},
                    TKeyCase{"escape", vkEscape, 0, "Escape", false}),
    [](const testing::TestParamInfo<TKeyCase>& info) { return std::string(info.param.Name); });

}  // namespace
