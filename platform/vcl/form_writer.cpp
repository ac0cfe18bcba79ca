#include "form_writer.h"

#include "control.h"
#include "form.h"

namespace {

class WriteContext : public TFormWriteContext {
public:
    explicit WriteContext(const TPublished& published) : FPublished(published) {}
    std::string BoundMethod(const TComponent& component, const std::string& path) const override {
        return FPublished.BoundMethod(&component, path);
    }

private:
    const TPublished& FPublished;
};

const TClassInfo& ClassOf(const TComponent& component, const TClassRegistry& registry, bool isRoot) {
    const TClassInfo* info = registry.Find(component.ClassName());
    if (!info && isRoot) info = registry.Find("TForm");
    if (!info) throw EFormFileError(std::string("Class ") + component.ClassName() + " is not registered");
    return *info;
}

FormObject WriteObject(const TComponent& component, const TClassInfo& info, const WriteContext& context) {
    FormObject object;
    object.Name = component.Name();
    object.ClassName = component.ClassName();
    for (const TPropertyInfo* p : info.AllProperties()) {
        if (!p->Get) continue;
        if (std::optional<FormValue> value = p->Get(component, context))
            object.Properties.push_back({p->Path, std::move(*value), 0});
    }
    return object;
}

// Components whose parent is a windowed control other than the form are written inside
// that control's object, as the reader expects them.
FormObject* ObjectFor(std::vector<std::pair<const TComponent*, FormObject*>>& index, const TComponent* c) {
    for (auto& [component, object] : index)
        if (component == c) return object;
    return nullptr;
}

} // namespace

FormObject WriteForm(const TForm& form, const TClassRegistry& registry, const TPublished& published) {
    const WriteContext context(published);
    FormObject root = WriteObject(form, ClassOf(form, registry, true), context);
    // Parents come before their children in the form's order (the reader makes them so),
    // and children vectors are reserved, so the index's pointers stay valid.
    root.Children.reserve(static_cast<size_t>(form.ComponentCount()));
    std::vector<std::pair<const TComponent*, FormObject*>> index{{&form, &root}};
    for (int i = 0; i < form.ComponentCount(); ++i) {
        const TComponent* c = form.Components(i);
        FormObject* container = &root;
        if (const auto* control = dynamic_cast<const TControl*>(c))
            if (FormObject* parent = ObjectFor(index, control->Parent())) container = parent;
        container->Children.reserve(static_cast<size_t>(form.ComponentCount()));
        // NOLINTNEXTLINE(clang-analyzer-core.NonNullParamChecker): a form owns no null component
        container->Children.push_back(WriteObject(*c, ClassOf(*c, registry, false), context));
        index.emplace_back(c, &container->Children.back());
    }
    return root;
}
