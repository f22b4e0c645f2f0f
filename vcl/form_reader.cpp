#include "vcl/form_reader.h"

#include "vcl/class_registry.h"
#include "vcl/form.h"
#include "vcl/form_error.h"
#include "vcl/form_text.h"

namespace vcl {

namespace {

class TReader {
 public:
  TReader(TForm& form, std::string_view resource) : FForm(form), FResource(resource), FClasses(StandardClasses()) {}

  void Read(const TFormObject& root) {
    if (root.ClassName != FForm.ClassName())
      Fail(root.Where, root.Name, "", "the description is of class " + root.ClassName + ", the form is " +
                                          FForm.ClassName());
    FForm.SetName(UniqueRootName(root.Name));
    Apply(*FClasses.Find("TForm"), FForm, root);
    for (const TFormObject& child : root.Children) Create(child, FForm);
    for (const TPending& p : FReferences) Set(*p.Info, *p.Target, *p.Object, *p.Property);
    BindFields(root);
  }

 private:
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

  void Create(const TFormObject& obj, TWinControl& parent) {
    const TClassInfo* info = FClasses.Find(obj.ClassName);
    if (!info || !info->Create) Fail(obj.Where, obj.Name, "", "unknown class " + obj.ClassName);
    if (FForm.FindComponent(obj.Name)) Fail(obj.Where, obj.Name, "", "the name " + obj.Name + " is used twice");
    auto* control = dynamic_cast<TControl*>(info->Create(&FForm));
    control->SetName(obj.Name);
    control->SetParent(&parent);
    Apply(*info, *control, obj);
    if (!obj.Children.empty()) {
      auto* container = dynamic_cast<TWinControl*>(control);
      if (!container) Fail(obj.Children.front().Where, obj.Name, "", obj.ClassName + " cannot hold controls");
      for (const TFormObject& child : obj.Children) Create(child, *container);
    }
  }

  void Apply(const TClassInfo& info, TComponent& target, const TFormObject& obj) {
    for (const bool deferred : {false, true}) {
      for (const TFormProperty& prop : obj.Properties) {
        if (!FClasses.FindProperty(info, prop.Name))
          Fail(prop.Where, obj.Name, prop.Name, info.Name + " has no property " + prop.Name);
        if (FClasses.IsReference(info, prop.Name)) {
          if (!deferred) FReferences.push_back({&info, &target, &obj, &prop});
        } else if (FClasses.IsDeferred(info, prop.Name) == deferred) {
          Set(info, target, obj, prop);
        }
      }
    }
  }

  void Set(const TClassInfo& info, TComponent& target, const TFormObject& obj, const TFormProperty& prop) {
    try {
      (*FClasses.FindProperty(info, prop.Name))(target, prop.Value, FForm);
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

  // A property that names another control, waiting for all to exist.
  struct TPending {
    const TClassInfo* Info;
    TComponent* Target;
    const TFormObject* Object;
    const TFormProperty* Property;
  };

  TForm& FForm;
  std::string_view FResource;
  TClassRegistry FClasses;
  std::vector<TPending> FReferences;
};

}  // namespace

void ReadForm(TForm& form, std::string_view resourceName, std::string_view text) {
  try {
    TReader(form, resourceName).Read(ParseFormText(resourceName, text));
  } catch (...) {
    // Never leave a half-built form behind.
    form.DestroyComponents();
    for (const TFieldEntry& field : form.Fields()) field.Bind(nullptr);
    throw;
  }
}

}  // namespace vcl
