/*
 * Gathers what assistive technology is told of a control: the shared role, enabled and focus state
 * first, then the control's own details through DescribeAccessible, which runs after them and so
 * may change them.
 */
#include "vcl/accessibility.h"

#include "vcl/edit.h"
#include "vcl/up_down.h"

namespace vcl {

const TControl* CaptionOf(const TControl& control) { return control.NamingCaption(); }

std::string AccessibleName(const TControl& control) {
  TAccessibleInfo info;
  control.DescribeAccessible(info);
  return info.Name;
}

TAccessibleInfo AccessibleInfo(const TControl& control) {
  TAccessibleInfo info;
  info.Role = control.AccessibleRole();
  info.Enabled = control.Enabled();
  if (auto* win = dynamic_cast<const TWinControl*>(&control)) info.Focusable = win->CanFocus();
  control.DescribeAccessible(info);
  // A caption is what names its FocusControl.
  if (info.Role == TAccessibleRole::Label) info.Labels = control.FocusControl();
  return info;
}

std::optional<std::string> AnnouncementFor(const TControl& control) {
  auto* box = dynamic_cast<const TEdit*>(&control);
  // Only a TEdit with text that no arrow pair reads gets an announcement; without a name it is the
  // bare text.
  if (!box || box->Text().empty() || ArrowsReading(*box)) return std::nullopt;
  const std::string name = AccessibleName(*box);
  return name.empty() ? box->Text() : name + ": " + box->Text();
}

}  // namespace vcl
