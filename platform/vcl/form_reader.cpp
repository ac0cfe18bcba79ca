#include "form_reader.h"

#include "control.h"
#include "form.h"

namespace {

// The reader's answers to property setters; knows the property being applied, so every
// fault names it and its line.
class ReadContext : public TFormReadContext {
public:
    ReadContext(TComponent& form, TPublished& published, const TResourceLoader& resources)
        : form_(form), published_(published), resources_(resources) {}

    void Begin(TComponent& component, const FormProperty& property) {
        component_ = &component;
        property_ = &property;
    }

    int32_t Integer(const FormValue& v) override {
        if (v.kind != FormValue::Kind::Integer) Invalid();
        return v.integer;
    }
    bool Boolean(const FormValue& v) override {
        if (v.kind == FormValue::Kind::Ident && SameText(v.text, "True")) return true;
        if (v.kind == FormValue::Kind::Ident && SameText(v.text, "False")) return false;
        Invalid();
    }
    std::string String(const FormValue& v) override {
        if (v.kind != FormValue::Kind::String) Invalid();
        return v.text;
    }
    std::string Ident(const FormValue& v) override {
        if (v.kind != FormValue::Kind::Ident) Invalid();
        return v.text;
    }
    std::vector<std::string> Set(const FormValue& v) override {
        if (v.kind != FormValue::Kind::Set) Invalid();
        return v.items;
    }
    std::vector<unsigned char> Bytes(const FormValue& v) override {
        if (v.kind == FormValue::Kind::Binary) return v.bytes;
        if (v.kind != FormValue::Kind::Resource) Invalid();
        std::optional<std::vector<unsigned char>> bytes;
        if (resources_) bytes = resources_(v.text);
        if (!bytes) Fail("Resource " + v.text + " not found");
        return std::move(*bytes);
    }
    TNotifyEvent Event(const FormValue& v) override {
        const std::string name = Ident(v);
        const TNotifyEvent* method = published_.FindMethod(name);
        if (!method) Fail("Method " + name + " not found");
        published_.RecordBinding(component_, property_->path, name);
        return *method;
    }
    const std::string& Path() const override { return property_->path; }
    int Line() const override { return property_->line; }

    [[noreturn]] void Fail(const std::string& message) const { ThrowFormFileError(message, property_->line); }

private:
    TComponent& form_;
    TPublished& published_;
    const TResourceLoader& resources_;
    TComponent* component_ = nullptr;
    const FormProperty* property_ = nullptr;
};

class FormReader {
public:
    FormReader(TForm& form, const TClassRegistry& registry, TPublished& published,
               const TResourceLoader& resources)
        : form_(form), registry_(registry), published_(published), context_(form, published, resources) {}

    void Read(const FormObject& root) {
        if (!SameText(root.className, form_.ClassName()))
            ThrowFormFileError("The form file is for class " + root.className + ", not " + form_.ClassName(),
                               root.line);
        // The form's own class need not be registered: a subclass reads as a TForm.
        const TClassInfo* info = registry_.Find(root.className);
        if (!info) info = registry_.Find("TForm");
        if (!info) ThrowFormFileError("Class TForm not found", root.line);

        form_.SetLoading(true);
        form_.SetName(root.name);
        ApplyProperties(form_, *info, root);
        for (const FormObject& child : root.children) ReadComponent(child, &form_);
        for (TComponent* c : made_) c->Loaded();
        form_.Loaded();
        form_.DoCreate();
    }

private:
    // object := a component of the form; parent is the windowed control that encloses
    // its object in the file.
    void ReadComponent(const FormObject& object, TWinControl* parent) {
        const TClassInfo* info = registry_.Find(object.className);
        if (!info || !info->Create)
            ThrowFormFileError("Class " + object.className + " not found", object.line);
        TComponent* component = info->Create(&form_);
        component->SetLoading(true);
        made_.push_back(component);
        component->SetName(object.name);
        auto* control = dynamic_cast<TControl*>(component);
        if (control) control->SetParent(parent);
        ApplyProperties(*component, *info, object);
        if (!published_.BindField(object.name, component))
            ThrowFormFileError("Field " + object.name + " is not a " + object.className, object.line);
        auto* windowed = dynamic_cast<TWinControl*>(component);
        for (const FormObject& child : object.children) ReadComponent(child, windowed ? windowed : parent);
    }

    void ApplyProperties(TComponent& component, const TClassInfo& info, const FormObject& object) {
        for (const FormProperty& property : object.properties) {
            const TPropertyInfo* p = info.FindProperty(property.path);
            if (!p || !p->Set)
                ThrowFormFileError("Property " + property.path + " does not exist in " + info.Name,
                                   property.line);
            context_.Begin(component, property);
            p->Set(component, property.value, context_);
        }
    }

    TForm& form_;
    const TClassRegistry& registry_;
    TPublished& published_;
    ReadContext context_;
    std::vector<TComponent*> made_;
};

} // namespace

void ReadForm(TForm& form, const FormObject& root, const TClassRegistry& registry, TPublished& published,
              const TResourceLoader& resources) {
    FormReader(form, registry, published, resources).Read(root);
}

void ReadForm(TForm& form, std::string_view text, const TClassRegistry& registry, TPublished& published,
              const TResourceLoader& resources) {
    ReadForm(form, ParseFormFile(text), registry, published, resources);
}
