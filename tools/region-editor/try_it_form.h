#pragma once
// "Try it": a real top-level form shaped by the description the way a program's form is
// — a TFormRegion on the form, and one external-region component per named region of the
// document — so the outline the user resizes and drags is the one a form gets, made by
// the same code. The editor pushes every description that translated into it.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "form_region.h"
#include "named_regions.h"
#include "vcl/form.h"

class TNamedRegionComponent;

class TTryItForm : public TForm {
public:
    explicit TTryItForm(TComponent* owner);
    const char* ClassName() const noexcept override { return "TTryItForm"; }

    // Replaces the external-region components by the document's named regions (pictures
    // resolved against baseFolder), then applies description. Throws what translating
    // the description throws; the form keeps its previous outline then.
    void SetDescription(const std::string& description, const NamedRegions& named,
                        const std::filesystem::path& baseFolder);
    void SetClientDrag(bool value) { FFormRegion->SetClientDrag(value); }
    bool ClientDrag() const { return FFormRegion->ClientDrag(); }
    TFormRegion* FormRegion() const { return FFormRegion; }

    // Called after every size change, with the new outer size.
    std::function<void(int width, int height)> OnResized;

protected:
    void WndProc(TMessage& message) override;

private:
    TFormRegion* FFormRegion = nullptr;
    std::vector<TNamedRegionComponent*> FNamed;
    NamedRegions FNamedRegions;
    std::filesystem::path FBaseFolder;
};
