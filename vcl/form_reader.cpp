#include "vcl/form_reader.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "vcl/application.h"
#include "vcl/class_registry.h"
#include "vcl/form.h"
#include "vcl/form_error.h"
#include "vcl/form_text.h"

namespace vcl {

namespace {

std::string Place(TFormPosition where) {
  return "line " + std::to_string(where.Line) + ", column " + std::to_string(where.Column);
}

// Puts the parent's tab list into `order` (the same controls) with as few
// moves as it takes, as each move costs a pass over all the siblings: the
// most controls that already stand in their order among themselves stay,
// and every other one goes right after the one before it in `order`, in
// that order.
void ArrangeTabList(TWinControl& parent, const std::vector<TWinControl*>& order) {
  std::unordered_map<const TWinControl*, std::size_t> rank;
  for (std::size_t i = 0; i < order.size(); ++i) rank[order[i]] = i;
  std::vector<std::size_t> now;
  for (const TWinControl* c : parent.TabList()) now.push_back(rank.at(c));
  // The longest increasing subsequence of the ranks: ends[n] is where one of
  // length n + 1 with the least last rank ends, before[i] what comes before i.
  constexpr auto none = static_cast<std::size_t>(-1);
  std::vector<std::size_t> ends, before(now.size(), none);
  for (std::size_t i = 0; i < now.size(); ++i) {
    auto it =
        std::lower_bound(ends.begin(), ends.end(), now[i], [&](std::size_t e, std::size_t r) { return now[e] < r; });
    if (it != ends.begin()) before[i] = *(it - 1);
    if (it == ends.end())
      ends.push_back(i);
    else
      *it = i;
  }
  std::vector<bool> stays(order.size());
  for (std::size_t i = ends.empty() ? none : ends.back(); i != none; i = before[i]) stays[now[i]] = true;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (stays[i]) continue;
    // Taken out first, it goes in right after the one before it.
    const int at = i == 0 ? 0 : order[i - 1]->TabOrder();
    order[i]->SetTabOrder(i == 0 || at > order[i]->TabOrder() ? at : at + 1);
  }
}

class TReader {
 public:
  TReader(TForm& form, std::string_view resource, const TClassRegistry& classes)
      : FForm(form), FResource(resource), FClasses(classes), FRoot{form, form.ClassName(), form.Methods()} {}

  void Read(const TFormObject& root) {
    if (!SameText(root.ClassName, FForm.ClassName()))
      Fail(root.Where, root.Name, "",
           "the description is of class " + root.ClassName + ", the form is " + FForm.ClassName());
    const TClassInfo* formInfo = FClasses.Find("TForm");
    if (!formInfo) Fail(root.Where, root.Name, "", "the classes given know no TForm");
    FForm.SetName(UniqueRootName(root.Name));
    Apply(*formInfo, FForm, root);
    CreateChildren(root, FForm);
    for (const TPending& p : FReferences) Set(*p.Info, *p.Target, *p.Object, *p.Property);
    BindFields(root);
  }

 private:
  // A windowed child that states its place in the tab order.
  struct TTabbed {
    TWinControl* Control;
    const TFormObject* Object;
    const TFormProperty* Property;
  };

  // A property that names another control, waiting for all to exist.
  struct TPending {
    const TPropertyInfo* Info;
    TComponent* Target;
    const TFormObject* Object;
    const TFormProperty* Property;
  };

  [[noreturn]] void Fail(TFormPosition where, std::string_view control, std::string_view property,
                         std::string_view what) {
    throw EFormError(FResource, where, control, property, what);
  }

  // A second form of one class beside the first gets Form1_1, and so on.
  std::string UniqueRootName(const std::string& name) const {
    const TComponent* owner = FForm.Owner();
    if (!owner || !owner->FindComponent(name) || owner->FindComponent(name) == &FForm) return name;
    for (int n = 1;; ++n)
      if (!owner->FindComponent(name + "_" + std::to_string(n))) return name + "_" + std::to_string(n);
  }

  void CreateChildren(const TFormObject& obj, TWinControl& parent) {
    std::vector<TTabbed> tabbed;
    for (const TFormObject& child : obj.Children) Create(child, parent, tabbed);
    SettleTabOrder(parent, tabbed);
  }

  void Create(const TFormObject& obj, TWinControl& parent, std::vector<TTabbed>& tabbed) {
    const TClassInfo* info = FClasses.Find(obj.ClassName);
    if (!info || !info->Create) Fail(obj.Where, obj.Name, "", "unknown class " + obj.ClassName);
    if (FForm.FindComponent(obj.Name)) Fail(obj.Where, obj.Name, "", "the name " + obj.Name + " is used twice");
    TControl* made = nullptr;
    try {
      made = &FClasses.CreateControl(*info, FForm);
    } catch (const EPropertyValue& e) {
      Fail(obj.Where, obj.Name, "", e.what());
    }
    TControl& control = *made;
    control.SetName(obj.Name);
    control.SetParent(&parent);
    if (const TFormProperty* tabOrder = Apply(*info, control, obj))
      if (auto* win = dynamic_cast<TWinControl*>(&control)) tabbed.push_back({win, &obj, tabOrder});
    if (!obj.Children.empty()) {
      auto* container = dynamic_cast<TWinControl*>(&control);
      if (!container) Fail(obj.Children.front().Where, obj.Name, "", info->Name + " cannot hold controls");
      CreateChildren(obj, *container);
    }
  }

  // Sets the object's own properties in its class's order, whatever the
  // order written, and keeps the references for later. Returns its TabOrder
  // property, if written.
  const TFormProperty* Apply(const TClassInfo& info, TComponent& target, const TFormObject& obj) {
    std::vector<std::pair<const TPropertyInfo*, const TFormProperty*>> written;
    for (const TFormProperty& prop : obj.Properties) {
      const TPropertyInfo* known = FClasses.FindProperty(info, prop.Name);
      if (!known) Fail(prop.Where, obj.Name, prop.Name, info.Name + " has no property " + prop.Name);
      for (const auto& [other, earlier] : written)
        if (other == known) Fail(prop.Where, obj.Name, prop.Name, "set twice, first at " + Place(earlier->Where));
      written.emplace_back(known, &prop);
    }
    const TFormProperty* tabOrder = nullptr;
    for (const TPropertyInfo* known : FClasses.PropertiesInOrder(info)) {
      auto it = std::find_if(written.begin(), written.end(), [&](const auto& w) { return w.first == known; });
      if (it == written.end()) continue;
      const TFormProperty& prop = *it->second;
      switch (known->Stage) {
        case TPropertyStage::Own:
          Set(*known, target, obj, prop);
          break;
        case TPropertyStage::TabOrder:
          Set(*known, target, obj, prop);  // only checks the value; the place is settled with the siblings
          tabOrder = &prop;
          break;
        case TPropertyStage::Reference:
          FReferences.push_back({known, &target, &obj, &prop});
          break;
      }
    }
    return tabOrder;
  }

  // The children that state a tab order take it, in its order; those that
  // state none follow in the order written. Two with one value would make
  // the result depend on the order written, so that is a fault, reported at
  // the first written of those that repeat an earlier one's value.
  void SettleTabOrder(TWinControl& parent, std::vector<TTabbed> tabbed) {
    const auto value = [](const TTabbed& t) { return t.Property->Value.IntValue; };
    const auto writtenBefore = [](const TTabbed& a, const TTabbed& b) {
      const TFormPosition x = a.Property->Where, y = b.Property->Where;
      return x.Line != y.Line ? x.Line < y.Line : x.Column < y.Column;
    };
    // Sorted, the siblings of one value stand together, in the order written.
    std::stable_sort(tabbed.begin(), tabbed.end(),
                     [&](const TTabbed& a, const TTabbed& b) { return value(a) < value(b); });
    const TTabbed* repeated = nullptr;
    const TTabbed* first = nullptr;
    for (std::size_t i = 1, run = 0; i < tabbed.size(); ++i) {
      if (value(tabbed[i]) != value(tabbed[run])) {
        run = i;
      } else if (!repeated || writtenBefore(tabbed[i], *repeated)) {
        repeated = &tabbed[i];
        first = &tabbed[run];
      }
    }
    if (repeated)
      Fail(repeated->Property->Value.Where, repeated->Object->Name, repeated->Property->Name,
           std::to_string(value(*repeated)) + " is the tab order of " + first->Object->Name + " already");
    std::vector<TWinControl*> order;
    std::unordered_set<const TWinControl*> stated;
    for (const TTabbed& t : tabbed) {
      order.push_back(t.Control);
      stated.insert(t.Control);
    }
    for (TWinControl* c : parent.TabList())
      if (!stated.count(c)) order.push_back(c);
    ArrangeTabList(parent, order);
  }

  void Set(const TPropertyInfo& info, TComponent& target, const TFormObject& obj, const TFormProperty& prop) {
    try {
      info.Set(target, prop.Value, FRoot);
    } catch (const EPropertyValue& e) {
      Fail(prop.Value.Where, obj.Name, prop.Name, e.what());
    }
  }

  void BindFields(const TFormObject& root) {
    for (const TFieldEntry& field : FForm.Fields()) {
      TComponent* c = FForm.FindComponent(field.Name);
      if (!c) Fail(root.Where, root.Name, "", "no control for the field " + field.Name + " of " + FForm.ClassName());
      if (!field.Bind(c))
        Fail(root.Where, root.Name, "", "the control " + field.Name + " is not of the class of its field");
    }
  }

  TForm& FForm;
  std::string_view FResource;
  const TClassRegistry& FClasses;
  const TReadRoot FRoot;
  std::vector<TPending> FReferences;
};

}  // namespace

void ReadForm(TForm& form, std::string_view resourceName, std::string_view text, const TClassRegistry& classes) {
  try {
    TReader(form, resourceName, classes).Read(ParseFormText(resourceName, text));
  } catch (...) {
    // Never leave a half-built form behind.
    form.DestroyComponents();
    for (const TFieldEntry& field : form.Fields()) field.Bind(nullptr);
    throw;
  }
}

void ReadForm(TForm& form, std::string_view resourceName, std::string_view text) {
  ReadForm(form, resourceName, text, StandardClasses());
}

void ReadFormResource(TForm& form, std::string_view name) {
  const auto text = ApplicationOf(form).Backend().Resource(name);
  if (!text) throw EFormError(name, {0, 0}, form.ClassName(), "", "the program holds no such resource");
  ReadForm(form, name, *text);
}

}  // namespace vcl
