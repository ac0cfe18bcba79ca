#include "external_region.h"

#include "base/scope_exit.h"
#include "region_comp.h"
#include "region_errors.h"
#include "user/window.h"
#include "vcl/form.h"

TExternalRegion::TExternalRegion(TComponent* owner, const char* className) : TComponent(owner) {
    if (!owner || !IsForm(owner))
        throw EOwnerMustBeForm(std::string("The owner of ") + className +
                               " component must be the TForm descendant");
    // The initial state (head, no successor, OwnRegion, nothing kept) is in place before
    // Create joins the owner: the tail of the form's chain then links to us.
}

void TExternalRegion::Destroy() {
    FCachedRegion.Reset();
    TComponent::Destroy();
}

void TExternalRegion::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == TOperation::opInsert) {
        if (FIsFirst)
            if (auto* regionComp = dynamic_cast<TRegionComp*>(component)) regionComp->FFirstExtRegion = this;
        auto* external = dynamic_cast<TExternalRegion*>(component);
        if (external && external != this && !FNext) {
            FNext = external;
            external->FIsFirst = false;
        }
        return;
    }
    auto* external = dynamic_cast<TExternalRegion*>(component);
    if (!external) return;
    if (external == FNext)
        FNext = external->FNext;
    else if (external->FIsFirst && external->FNext == this)
        FIsFirst = true;
}

void TExternalRegion::SetName(const std::string& newName) {
    FOldName = Name();
    // FOldName means something only while the rename message is out: clear it however
    // this ends (a refused name, or an error of a region component's rebuild).
    const ScopeExit clearOldName([this] { FOldName.clear(); });
    TComponent::SetName(newName);
    SendToOwnerForm(WM_EXTREGIONRENAMED);
}

void TExternalRegion::SendToOwnerForm(UINT message) {
    auto* form = dynamic_cast<TForm*>(Owner());
    if (!form) return;
    SendMessage(form->Handle(), message, 0, reinterpret_cast<LPARAM>(this));
}

void TExternalRegion::RegionChanged() {
    // Gone before the message goes out, so the rebuilds it causes get the new shape.
    FCachedRegion.Reset();
    SendToOwnerForm(WM_EXTREGIONCHANGED);
}

HRGN TExternalRegion::GetRegion() {
    if (FCachedRegion) return CopyRegion(FCachedRegion.Get());
    if (!FOwnRegion) return CreateRegion();
    FCachedRegion.Reset(CreateRegion());
    // A CreateRegion that gives no region leaves nothing kept, and 0 is "no region".
    return CopyRegion(FCachedRegion.Get());
}

void TExternalRegion::GetRegionExtent(TRegionExtent& size) {
    size.Width = -1;
    size.Height = -1;
}
