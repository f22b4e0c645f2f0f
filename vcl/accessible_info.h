#pragma once

#include <optional>
#include <string>

namespace vcl {

class TControl;

// What assistive technology is told of a control, the same on every
// platform; each backend maps it onto its own (AT-SPI through Qt's
// accessibility, MSAA on Windows, ARIA on the web).
enum class TAccessibleRole {
  Window,      // a form
  Panel,       // a plain container
  Grouping,    // a captioned box
  Label,       // a caption
  DisplayBox,  // a box that shows text and takes no input
  SpinButton,  // an arrow pair
  RadioGroup,  // a captioned group of radio items
  PushButton,
};

struct TAccessibleInfo {
  TAccessibleRole Role = TAccessibleRole::Panel;
  // A caption's text without its "&" marks; a box is named by the caption
  // whose FocusControl it is; an arrow pair like the box it steps.
  std::string Name;
  // For an arrow pair: its position and range, and the value as the user
  // reads it (the letter in its box, not 65).
  std::optional<int> Value, Minimum, Maximum;
  std::string ValueText;
  // A button's accelerator, as "Alt+W".
  std::string Shortcut;
  bool Enabled = true;
  bool Focusable = false;
  bool IsDefault = false;
  // The caption that names this control, if one does.
  const TControl* LabelledBy = nullptr;
  // For a caption: the control it names.
  const TControl* Labels = nullptr;
};

}  // namespace vcl
