/*
 * Publishes TEdit to the layout reader with a Text property only, and has an edit describe itself
 * to assistive technology by the caption that names it, with its text as the value.
 */
#include "vcl/edit.h"

#include "vcl/published.h"

namespace vcl {

namespace {

const TPublishedClass kPublished = Publish<TEdit>("TEdit", "TWinControl", [] {
  return TPropertyList{{"Text", StringProp(&TControl::SetText)}};
});

}  // namespace

void TEdit::DescribeAccessible(TAccessibleInfo& info) const {
  DescribeByCaption(info);
  info.ValueText = Text();
}

std::unique_ptr<TControlPeer> TEdit::MakePeer(TPeerFactory& backend) { return backend.CreatePeerFor(*this); }

}  // namespace vcl
