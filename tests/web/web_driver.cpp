// The behaviour suite's driver for the web backend. Input is real: each
// action asks run_suite.py, which performs it through WebDriver (trusted
// browser input), and while the suite waits for the answer the page's event
// loop handles the input. What the page shows is read straight from the DOM.

#include <emscripten/emscripten.h>
#include <emscripten/val.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "caesar/caesar.h"
#include "driver.h"
#include "vcl/application.h"
#include "vcl/web/backend.h"

using emscripten::val;
using namespace vcl;

// Asks the runner to perform one action (JSON); false if it could not.
EM_ASYNC_JS(int, vcl_test_act, (const char* request), {
  await Module['vclFlush']();
  const response = await fetch('/act', {method : 'POST', body : UTF8ToString(request)});
  if (response.ok) return 1;
  console.error(await response.text());
  return 0;
});

// Counts the presses an arrow announces from now on.
// Counts the arrow's presses, and lets go of it at press `target`, inside
// that press: the release through WebDriver comes a round trip later, and on
// a busy machine a repeat nobody asked for could come first.
EM_JS(void, vcl_test_count_presses, (const char* selector, int target), {
  const arrow = document.querySelector(UTF8ToString(selector));
  Module['vclPresses'] = 0;
  Module['vclPressTarget'] = target;
  Module['vclCounted'] = arrow;
  if (!arrow.vclCounting) {
    arrow.vclCounting = true;
    // The pointer that holds the arrow, to let go of.
    arrow.addEventListener('pointerdown', (event) => { arrow.vclPointer = event.pointerId; }, true);
    arrow.addEventListener('vcl-press', () => {
      if (Module['vclCounted'] !== arrow) return;
      if (++Module['vclPresses'] === Module['vclPressTarget'])
        arrow.dispatchEvent(new PointerEvent('pointerup', { button: 0, pointerId: arrow.vclPointer }));
    });
  }
});

// Waits until the arrow has announced `count` presses, for at most `timeoutMs`.
EM_ASYNC_JS(int, vcl_test_await_presses, (int count, int timeoutMs), {
  const deadline = performance.now() + timeoutMs;
  while (Module['vclPresses'] < count && performance.now() < deadline)
    await new Promise(resolve => setTimeout(resolve, 1));
  return Module['vclPresses'];
});

extern "C" void vcl_test_record();

// In a batch, the runner presses Pause after each action: the page takes it
// for itself, before the window sees it, and records what the window shows.
EM_JS(void, vcl_test_listen_for_marks, (), {
  if (Module['vclMarks']) return;
  Module['vclMarks'] = true;
  window.addEventListener('keydown', (event) => {
    if (event.key !== 'Pause') return;
    event.preventDefault();
    event.stopImmediatePropagation();
    _vcl_test_record();
  }, true);
  window.addEventListener('keyup', (event) => {
    if (event.key !== 'Pause') return;
    event.preventDefault();
    event.stopImmediatePropagation();
  }, true);
});

namespace {

// Actions the runner performs in one WebDriver call; what the window shows
// after each is recorded in between, so nothing goes unread.
constexpr int kBatchSize = 50;

// Tests shorten the auto-repeat for a hold, but leave it time for the
// release to come through WebDriver between two repeats. A click's press and
// release are two WebDriver steps, which a loaded machine can hold apart for
// longer than any delay a hold could wait for: outside a hold the arrows
// start repeating only after a minute, so a click never steps twice.
constexpr int kRepeatDelay = 400;
constexpr int kRepeatInterval = 200;
constexpr int kClickRepeatDelay = 60000;

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

const char* KeyName(TKey key) {
  switch (key) {
    case vkTab:
      return "Tab";
    case vkReturn:
      return "Enter";
    case vkEscape:
      return "Escape";
    case vkSpace:
      return "Space";
    case vkUp:
      return "ArrowUp";
    case vkDown:
      return "ArrowDown";
    case vkHome:
      return "Home";
    case vkEnd:
      return "End";
    default:
      return nullptr;
  }
}

class TWebDriver;
TWebDriver* TheDriver = nullptr;  // the one whose batch is being recorded

class TWebDriver : public TDriver {
 public:
  ~TWebDriver() override {
    Close();
    if (TheDriver == this) TheDriver = nullptr;
  }

  void Open() override {
    Close();
    vcl_test_listen_for_marks();
    auto backend = std::make_unique<web::TWebBackend>();
    backend->SetArrowRepeat(kClickRepeatDelay, kRepeatInterval);
    FBackend = backend.get();
    FApplication = std::make_unique<TApplication>(std::move(backend));
    FApplication->CreateForm(FForm);
    ASSERT_NE(FForm, nullptr);
    FForm->Show();
    ASSERT_TRUE(WaitUntil([&] { return WindowShown() && Document().call<bool>("hasFocus"); }))
        << "the window did not open with the page focused";
  }

  TForm1& Form() override { return *FForm; }
  TApplication& Application() override { return *FApplication; }

  void Click(const std::string& control) override { Act("click", Selector(control)); }
  void ClickItem(const std::string& radioGroup, int index) override {
    Act("click", Selector(radioGroup) + " .vcl-radio:nth-of-type(" + std::to_string(index + 1) + ") input");
  }
  void ClickArrow(const std::string& upDown, bool up) override { Act("click", Arrow(upDown, up)); }

  void HoldArrow(const std::string& upDown, bool up, int repeats) override {
    const std::string arrow = Arrow(upDown, up);
    vcl_test_count_presses(arrow.c_str(), repeats + 1);
    FBackend->SetArrowRepeat(kRepeatDelay, kRepeatInterval);
    Act("press", arrow, true);
    const int presses = vcl_test_await_presses(repeats + 1, 10000);
    Act("release", arrow, true);
    FBackend->SetArrowRepeat(kClickRepeatDelay, kRepeatInterval);
    EXPECT_EQ(presses, repeats + 1) << "the arrow repeated " << presses - 1 << " times, not " << repeats;
  }

  void Key(TKey key, TShiftState shift) override {
    const char* name = KeyName(key);
    const std::string text = name ? std::string(name) : std::string(1, static_cast<char>(key));
    std::string request = "{\"do\": \"key\", \"key\": " + Quoted(text);
    request += std::string(", \"shift\": ") + (shift & ssShift ? "true" : "false");
    request += std::string(", \"alt\": ") + (shift & ssAlt ? "true" : "false");
    request += std::string(", \"ctrl\": ") + (shift & ssCtrl ? "true" : "false") + "}";
    Send(request, "press " + text);
  }

  void RequestClose() override { Act("click", "#" + FormId() + " .vcl-close"); }

  std::string Text(const std::string& control) override {
    if (FReplay) return Recorded(control).Text;
    return LiveText(control);
  }
  bool Enabled(const std::string& control) override {
    if (FReplay) return Recorded(control).Enabled;
    return LiveEnabled(control);
  }
  bool DefaultFrame(const std::string& button) override {
    if (FReplay) return Recorded(button).DefaultFrame;
    return LiveDefaultFrame(button);
  }
  int CheckedItem(const std::string& radioGroup) override {
    if (FReplay) return Recorded(radioGroup).CheckedItem;
    return LiveCheckedItem(radioGroup);
  }
  std::string Focused() override { return FReplay ? FReplay->Focused : LiveFocused(); }
  bool WindowShown() override { return FReplay ? FReplay->Shown : LiveWindowShown(); }

  int BatchSize() const override { return kBatchSize; }
  void BeginBatch() override {
    FBatching = true;
    FQueued.clear();
    FRecords.clear();
    FReplay = nullptr;
  }
  void EndBatch() override {
    FBatching = false;
    if (FQueued.empty()) return;
    std::string request = "{\"do\": \"batch\", \"actions\": [";
    for (std::size_t i = 0; i < FQueued.size(); ++i) request += (i ? ", " : "") + FQueued[i];
    request += "]}";
    TheDriver = this;
    Send(request, "perform a batch of " + std::to_string(FQueued.size()) + " actions");
    TheDriver = nullptr;
    EXPECT_EQ(FRecords.size(), FQueued.size()) << "the page recorded the window after " << FRecords.size()
                                               << " of the batch's " << FQueued.size() << " actions";
  }
  // An action performed at once, not queued, has no record: reads are live.
  void ShowRecorded(int action) override {
    FReplay = action >= 0 && action < int(FRecords.size()) ? &FRecords[std::size_t(action)] : nullptr;
  }

  // What the window shows now, as the reads would give it.
  void Record() {
    TRecord record;
    record.Shown = LiveWindowShown();
    if (record.Shown && FForm) {
      record.Focused = LiveFocused();
      std::vector<std::string> names{"Form1"};
      for (int i = 0; i < FForm->ComponentCount(); ++i) names.push_back(FForm->Components(i)->Name());
      for (const std::string& name : names) {
        if (Document().call<val>("querySelector", Selector(name)).isNull()) continue;
        record.Controls[name] = {LiveText(name), LiveEnabled(name), LiveDefaultFrame(name), LiveCheckedItem(name)};
      }
    }
    FRecords.push_back(std::move(record));
  }

 private:
  std::string LiveText(const std::string& control) {
    if (control == "Form1")
      return Find(control).call<val>("querySelector", std::string(".vcl-title"))["textContent"].as<std::string>();
    val element = Find(control);
    const std::string tag = element["tagName"].as<std::string>();
    if (tag == "INPUT") return element["value"].as<std::string>();
    if (tag == "FIELDSET")
      return element.call<val>("querySelector", std::string("legend"))["textContent"].as<std::string>();
    if (tag == "BUTTON") return ButtonCaption(element);
    if (tag == "LABEL") return element["textContent"].as<std::string>();
    return "";  // a panel shows no caption
  }

  bool LiveEnabled(const std::string& control) {
    val element = Find(control);
    if (element["disabled"].as<bool>()) return false;
    return !element["classList"].call<bool>("contains", std::string("vcl-disabled"));
  }

  // The class the stylesheet draws the frame by.
  bool LiveDefaultFrame(const std::string& control) {
    return Find(control)["classList"].call<bool>("contains", std::string("vcl-default"));
  }

  int LiveCheckedItem(const std::string& radioGroup) {
    val inputs = Find(radioGroup).call<val>("querySelectorAll", std::string("input[type=radio]"));
    for (int i = 0, n = inputs["length"].as<int>(); i < n; ++i)
      if (inputs[i]["checked"].as<bool>()) return i;
    return -1;
  }

  std::string LiveFocused() {
    val active = Document()["activeElement"];
    val frame = Find("Form1");
    if (active.isNull() || !frame.call<bool>("contains", active)) return "?";
    if (active.strictlyEquals(frame)) return "";
    // The innermost control element around the focused element.
    const std::string prefix = FormId() + "-";
    for (val node = active; !node.isNull() && !node.strictlyEquals(frame); node = node["parentElement"]) {
      const std::string id = node["id"].as<std::string>();
      if (id.compare(0, prefix.size(), prefix) == 0) return id.substr(prefix.size());
    }
    return "?";
  }

  bool LiveWindowShown() {
    val frame = Document().call<val>("getElementById", FormId());
    if (frame.isNull() || !frame["isConnected"].as<bool>()) return false;
    val style = val::global("getComputedStyle")(frame);
    return style["display"].as<std::string>() != "none" && style["visibility"].as<std::string>() == "visible";
  }

 public:
  TRect Bounds(const std::string& control) override {
    EXPECT_EQ(FReplay, nullptr) << "where a control sits is not recorded";
    val element = Find(control);
    // The form's frame on the page, as on a screen; a control within the
    // client area it sits in.
    val outer = control == "Form1" ? Document().call<val>("getElementById", std::string("vcl-desktop"))
                                   : element["parentElement"];
    val r = element.call<val>("getBoundingClientRect");
    val o = outer.call<val>("getBoundingClientRect");
    auto at = [](val rect, const char* side) { return static_cast<int>(rect[side].as<double>() + 0.5); };
    return {at(r, "left") - at(o, "left"), at(r, "top") - at(o, "top"), at(r, "width"), at(r, "height")};
  }

  void Pump(int ms) override { emscripten_sleep(static_cast<unsigned>(ms)); }

 private:
  static val Document() { return val::global("document"); }
  std::string FormId() const { return "Form1"; }
  std::string Selector(const std::string& control) const {
    return control == "Form1" ? "#" + FormId() : "#" + FormId() + "-" + control;
  }
  std::string Arrow(const std::string& upDown, bool up) const {
    return Selector(upDown) + (up ? " .vcl-up" : " .vcl-down");
  }
  val Find(const std::string& control) const {
    val element = Document().call<val>("querySelector", Selector(control));
    EXPECT_FALSE(element.isNull()) << "no element for " << control;
    return element;
  }
  // The caption as the layout writes it: "&" before the underlined letter.
  static std::string ButtonCaption(val button) {
    val nodes = button.call<val>("querySelector", std::string(".vcl-caption"))["childNodes"];
    std::string caption;
    for (int i = 0, n = nodes["length"].as<int>(); i < n; ++i) {
      val node = nodes[i];
      if (node["nodeName"].as<std::string>() == "U") caption += "&";
      caption += node["textContent"].as<std::string>();
    }
    return caption;
  }
  struct TRead {
    std::string Text;
    bool Enabled = false;
    bool DefaultFrame = false;
    int CheckedItem = -1;
  };
  struct TRecord {
    bool Shown = false;
    std::string Focused;
    std::map<std::string, TRead> Controls;
  };
  const TRead& Recorded(const std::string& control) {
    static const TRead kNone;
    auto at = FReplay->Controls.find(control);
    if (at != FReplay->Controls.end()) return at->second;
    ADD_FAILURE() << "nothing recorded of " << control;
    return kNone;
  }
  // Performs a request now, or queues it in a batch.
  void Send(const std::string& request, const std::string& what, bool now = false) {
    if (FBatching && !now) {
      FQueued.push_back(request);
      return;
    }
    ASSERT_TRUE(vcl_test_act(request.c_str())) << "the runner could not " << what;
  }
  // The pointer goes to the middle of the element, in the page's viewport.
  void Act(const char* what, const std::string& selector, bool now = false) {
    val element = Document().call<val>("querySelector", selector);
    ASSERT_FALSE(element.isNull()) << "nothing on the page to " << what << ": " << selector;
    val r = element.call<val>("getBoundingClientRect");
    const int x = static_cast<int>(r["left"].as<double>() + r["width"].as<double>() / 2);
    const int y = static_cast<int>(r["top"].as<double>() + r["height"].as<double>() / 2);
    const std::string request =
        std::string("{\"do\": \"") + what + "\", \"x\": " + std::to_string(x) + ", \"y\": " + std::to_string(y) + "}";
    Send(request, std::string(what) + " " + selector, now);
  }
  void Close() {
    // The application frees the form but leaves our reference alone (it
    // clears references only when its loop ends).
    FApplication.reset();
    FBackend = nullptr;
    FForm = nullptr;
  }

  std::unique_ptr<TApplication> FApplication;
  web::TWebBackend* FBackend = nullptr;  // FApplication's
  TForm1* FForm = nullptr;
  bool FBatching = false;
  std::vector<std::string> FQueued;
  std::vector<TRecord> FRecords;
  const TRecord* FReplay = nullptr;
};

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void vcl_test_record() {
  if (TheDriver) TheDriver->Record();
}

std::unique_ptr<TDriver> MakeDriver() { return std::make_unique<TWebDriver>(); }

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // The page's end is the suite's, whatever timers the page still has.
  emscripten_force_exit(RUN_ALL_TESTS());
}
