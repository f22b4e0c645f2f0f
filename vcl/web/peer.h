#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vcl/control.h"
#include "vcl/peer_base.h"
#include "vcl/web/dom.h"

namespace vcl::web {

class TWebBackend;

// What every DOM peer shares: one element, placed absolutely at the
// control's place within its parent's client area, and kept in step with
// its enablement, visibility, tab stop, font and colour.
//
// Every peer is a TPeerOf<TWebPeer, ...>, built one way: its constructor
// makes its element with CreateIn (already inside the parent's container),
// hands it to this constructor, adds its own parts and ends with SyncAll.
class TWebPeer : public TPeerBase {
 public:
  TWebPeer(TWebBackend& backend, TControl& control, val element);
  ~TWebPeer() override;

  val Element() const { return FElement; }
  // The element that children are placed in.
  virtual val Container() const { return FElement; }
  // The element that takes the focus when the control is given it, or
  // undefined for a control that takes none.
  virtual val FocusTarget() const;
  TWebBackend& Backend() const { return FBackend; }

  // The element id of a control: unique on the page, since a page shows
  // one program's forms, whose controls have names unique in their form.
  static std::string ElementId(const TControl& control);
  static TWebPeer* Of(const TControl& control);

  // An attribute of the element set, or taken away, unless this peer has
  // left it so already: most of what the accessibility mapping writes on
  // an arrow's step is unchanged, and a DOM write that changes nothing
  // still costs the call, the mutation and the accessibility tree's update.
  // Only for attributes that nothing else on the page writes.
  void SetElementAttribute(const char* name, const std::string& value) const;
  void RemoveElementAttribute(const char* name) const;
  // The control's accessibility attributes are to be written again (see
  // TWebBackend::AccessibilityChanged).
  void AccessibilityChanged() const;

 protected:
  // A new element of `tag` for `control`, with its id, already inside its
  // parent's container (a form's on the page's desktop).
  static val CreateIn(TWebBackend& backend, const TControl& control, const std::string& tag,
                      const std::string& className);

  void SyncBounds() override;
  void SyncEnabled() override;
  void SyncVisible() override;
  // Tab stops stand in the page's own tab order too (for whatever moves
  // the focus without the form's keys, such as assistive technology); the
  // rest take the focus from the program or a click only.
  void SyncTabStop() override;
  void SyncFont() override;
  void SyncColor() override;
  void ApplyAutoSize() override;
  // Calls `handler` for `type` events on `target` while this peer lives.
  void Listen(val target, const char* type, TEventHandler handler, bool capture = false);
  // Runs a user's input through the backend, which reports what escapes.
  void Deliver(const std::function<void()>& action);
  // The tab index a focusable element of this control gets.
  int TabIndex() const;

 private:
  TWebBackend& FBackend;
  val FElement;
  std::vector<std::unique_ptr<TListener>> FListeners;
  // What this peer last left in each attribute it keeps (none: removed).
  mutable std::vector<std::pair<std::string, std::optional<std::string>>> FAttributes;
};

}  // namespace vcl::web
