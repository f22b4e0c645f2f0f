#include "vcl/accessibility.h"

#include <algorithm>

#include "vcl/accelerator.h"
#include "vcl/bit_btn.h"
#include "vcl/edit.h"
#include "vcl/group_box.h"
#include "vcl/label.h"
#include "vcl/panel.h"
#include "vcl/radio_group.h"
#include "vcl/static_text.h"
#include "vcl/up_down.h"

namespace vcl {

namespace {

bool IsCaption(const TControl& c) { return dynamic_cast<const TLabel*>(&c) || dynamic_cast<const TStaticText*>(&c); }

const TControl* FindCaptionOf(const TWinControl& parent, const TControl& target) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    const TControl* c = parent.Controls(i);
    if (IsCaption(*c) && c->FocusControl() == &target) return c;
    if (auto* container = dynamic_cast<const TWinControl*>(c))
      if (const TControl* found = FindCaptionOf(*container, target)) return found;
  }
  return nullptr;
}

const TWinControl* Top(const TControl& control) {
  const TControl* top = &control;
  while (top->Parent()) top = top->Parent();
  return dynamic_cast<const TWinControl*>(top);
}

}  // namespace

const TControl* CaptionOf(const TControl& control) {
  const TWinControl* top = Top(control);
  return top ? FindCaptionOf(*top, control) : nullptr;
}

std::string AccessibleName(const TControl& control) {
  if (auto* arrows = dynamic_cast<const TUpDown*>(&control)) {
    const TEdit* box = arrows->DisplayBox();
    return box ? AccessibleName(*box) : std::string();
  }
  if (dynamic_cast<const TEdit*>(&control) || dynamic_cast<const TPanel*>(&control)) {
    const TControl* caption = CaptionOf(control);
    return caption ? ParseCaption(caption->Caption()).Text : std::string();
  }
  return ParseCaption(control.Caption()).Text;
}

TAccessibleInfo AccessibleInfo(const TControl& control) {
  TAccessibleInfo info;
  info.Name = AccessibleName(control);
  info.Enabled = control.Enabled();
  if (auto* win = dynamic_cast<const TWinControl*>(&control)) info.Focusable = win->CanFocus();
  if (dynamic_cast<const TEdit*>(&control) || dynamic_cast<const TPanel*>(&control))
    info.LabelledBy = CaptionOf(control);
  if (IsCaption(control)) {
    info.Role = TAccessibleRole::Label;
    info.Labels = control.FocusControl();
  } else if (auto* arrows = dynamic_cast<const TUpDown*>(&control)) {
    info.Role = TAccessibleRole::SpinButton;
    const int position = arrows->Position();
    info.Value = position;
    info.Minimum = std::min(arrows->Min(), arrows->Max());
    info.Maximum = std::max(arrows->Min(), arrows->Max());
    const TEdit* box = arrows->DisplayBox();
    info.ValueText = box && !box->Text().empty() ? box->Text() : std::to_string(position);
    if (box) info.LabelledBy = CaptionOf(*box);
  } else if (dynamic_cast<const TEdit*>(&control)) {
    info.Role = TAccessibleRole::DisplayBox;
    info.ValueText = control.Text();
  } else if (auto* button = dynamic_cast<const TBitBtn*>(&control)) {
    info.Role = TAccessibleRole::PushButton;
    info.Shortcut = ParseCaption(button->Caption()).Shortcut();
    info.IsDefault = button->DefaultFrame();
  } else if (dynamic_cast<const TRadioGroup*>(&control)) {
    info.Role = TAccessibleRole::RadioGroup;
  } else if (dynamic_cast<const TGroupBox*>(&control)) {
    info.Role = TAccessibleRole::Grouping;
  } else if (auto* win = dynamic_cast<const TWinControl*>(&control); win && win->IsTopLevel()) {
    info.Role = TAccessibleRole::Window;
  }
  return info;
}

std::optional<std::string> AnnouncementFor(const TControl& control) {
  auto* box = dynamic_cast<const TEdit*>(&control);
  if (!box || box->Text().empty() || ArrowsReading(*box)) return std::nullopt;
  const std::string name = AccessibleName(*box);
  return name.empty() ? box->Text() : name + ": " + box->Text();
}

}  // namespace vcl
