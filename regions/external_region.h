#pragma once
// TExternalRegion: the abstract base of components that supply a named region to the
// region descriptions of the region components on the same form (the T command places it
// by its Name). The external regions of a form form a chain in the order they joined it;
// every region component knows its head. A descendant implements CreateRegion and calls
// RegionChanged when its shape changes.
#include <cstdint>
#include <string>

#include "gdi/gdi.h"
#include "gdi/owned_region.h"
#include "user/messages.h"
#include "vcl/component.h"

// Width and height that alignment assumes for an external region; -1: not given, the
// region's bounding box gives that dimension.
struct TRegionExtent {
    int32_t Width = -1;
    int32_t Height = -1;
};

class TExternalRegion : public TComponent {
public:
    const char* ClassName() const noexcept override { return "TExternalRegion"; }

    // Keeps the chain and the region components' FFirstExtRegion current.
    void Notification(TComponent* component, TOperation operation) override;
    // Renames (the platform's checks and errors), then sends WM_EXTREGIONRENAMED to the
    // owner form's window while FOldName holds the previous name; also when the name
    // did not change. FOldName is empty again afterwards.
    void SetName(const std::string& newName) override;

    // A region the caller owns and must delete: a copy of the kept region, or a newly
    // built one; 0 when CreateRegion gives none.
    HRGN GetRegion();
    // The extent alignment assumes; this class gives (-1, -1).
    virtual void GetRegionExtent(TRegionExtent& size);

    // Whether the first built region is kept and copied for later requests (default
    // true). Setting it neither builds nor discards a region.
    bool OwnRegion() const { return FOwnRegion; }
    void SetOwnRegion(bool value) { FOwnRegion = value; }

    TExternalRegion* Next() const { return FNext; }
    bool IsFirst() const { return FIsFirst; }
    // The previous name while WM_EXTREGIONRENAMED is being sent; empty otherwise.
    const std::string& OldName() const { return FOldName; }
    // The kept region (owned by this component); 0 while none.
    HRGN CachedRegion() const { return FCachedRegion.Get(); }

protected:
    // className is the name of the class being created, for the owner check's message.
    // Throws EOwnerMustBeForm when owner is missing or not a form.
    TExternalRegion(TComponent* owner, const char* className);
    // Deletes the kept region, then leaves the owner. Sends nothing.
    void Destroy() override;

    // A new region on every call; the caller owns it. May lie anywhere in the plane.
    virtual HRGN CreateRegion() = 0;
    // Discards the kept region, then sends WM_EXTREGIONCHANGED to the owner form's
    // window, so region components that name this one rebuild with the new shape.
    virtual void RegionChanged();

    TExternalRegion* FNext = nullptr;
    bool FIsFirst = true;
    bool FOwnRegion = true;
    OwnedRegion FCachedRegion;
    std::string FOldName;

private:
    // Sends message (wParam 0, lParam this) to the owner form's window, if the owner is one.
    void SendToOwnerForm(UINT message);
};
