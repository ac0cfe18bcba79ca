#include "try_it_form.h"

#include "external_region.h"
#include "simulated_window.h"
#include "user/messages.h"

// One named region of the document as the external-region component a form would own.
class TNamedRegionComponent : public TExternalRegion {
public:
    TNamedRegionComponent(TComponent* owner, const NamedRegions& regions, size_t index,
                          const std::filesystem::path& baseFolder)
        : TExternalRegion(owner, "TNamedRegionComponent"), FRegions(regions), FIndex(index),
          FBaseFolder(baseFolder) {
        // Built afresh for every use: a description of its own may read W and H.
        SetOwnRegion(false);
    }
    const char* ClassName() const noexcept override { return "TNamedRegionComponent"; }

    void GetRegionExtent(TRegionExtent& size) override {
        size.Width = FRegions.items.at(FIndex).width;
        size.Height = FRegions.items.at(FIndex).height;
    }

protected:
    HRGN CreateRegion() override {
        auto* form = static_cast<TForm*>(Owner());
        SimulatedWindow window;
        window.width = form->Width();
        window.height = form->Height();
        window.borderStyle = form->BorderStyle();
        return FRegions.build(FIndex, window, FBaseFolder);
    }

private:
    const NamedRegions& FRegions;
    size_t FIndex;
    std::filesystem::path FBaseFolder;
};

// The form's region component, whose evaluation reports no message in a box: the editor
// evaluates the same description itself and shows its messages beside the line and in its
// status bar, and a box would take the keystrokes typed meanwhile.
class TTryItRegion : public TFormRegion {
public:
    using TFormRegion::TFormRegion;
    const char* ClassName() const noexcept override { return "TTryItRegion"; }
    void ShowMessage(const std::string&) const override {}
};

TTryItForm::TTryItForm(TComponent* owner) : TForm(owner) {
    SetCaption("Try it");
    SetBorderStyle(bsSizeable);
    FFormRegion = Create<TTryItRegion>(this);
    FFormRegion->SetName("FormRegion1");
    FFormRegion->SetClientDrag(true);
}

void TTryItForm::SetDescription(const std::string& description, const NamedRegions& named,
                                const std::filesystem::path& baseFolder) {
    if (!(named == FNamedRegions) || baseFolder != FBaseFolder) {
        for (TNamedRegionComponent* component : FNamed) component->Free();
        FNamed.clear();
        FNamedRegions = named;
        FBaseFolder = baseFolder;
        for (size_t i = 0; i < FNamedRegions.items.size(); ++i) {
            // A name that is no identifier cannot name a component; the description then
            // finds no region of that name, as on a form.
            if (!IsValidIdent(FNamedRegions.items[i].name)) continue;
            auto* component = Create<TNamedRegionComponent>(this, FNamedRegions, i, FBaseFolder);
            component->SetName(FNamedRegions.items[i].name);
            FNamed.push_back(component);
        }
    }
    FFormRegion->SetRegion(description);
}

void TTryItForm::WndProc(TMessage& message) {
    TForm::WndProc(message);
    if (message.Msg == WM_SIZE && OnResized) OnResized(Width(), Height());
}
