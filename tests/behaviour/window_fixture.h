#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "driver.h"

// Everything the window shows that its handlers keep.
struct TShown {
  std::string Input, Key, Shift, Output, Label1, Label2;
  int Direction = -1;
  bool OkEnabled = false;
  bool operator==(const TShown&) const = default;
};
std::ostream& operator<<(std::ostream& out, const TShown& s);

// A fresh cipher window for each test, with the events its handlers get
// counted on the way through.
class CipherWindow : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  TDriver& D() { return *FDriver; }
  TShown Shown();
  static TShown AtStart() { return {"A", "C", "2", "C", "Plaintext", "Ciphertext", 0, true}; }
  // Waits for the window to show `expected`; on a timeout, fails with what
  // it shows instead.
  ::testing::AssertionResult Shows(const TShown& expected, int timeoutMs = 5000);
  // Tabs until `control` has the focus; false if it never does.
  bool TabTo(const std::string& control);
  // Presses a button the way `how` says: "mouse"; "space" or "enter" after
  // tabbing to it; "alt" with its accelerator letter.
  bool Press(const std::string& button, const std::string& how, char accelerator = 0);

  std::unique_ptr<TDriver> FDriver;
  int FUpDown1Events = 0;
  int FUpDown2Events = 0;
  int FRadioEvents = 0;
  // Each up-down event as +position for a step up, -position for down.
  std::vector<int> FSteps;
};
