#pragma once
// TRegionComp: the abstract base of the components that give their owner form a
// non-rectangular outline from a region description. It hooks the owner form's window
// procedure (a stub bound to this object calls the virtual WndProc, which passes every
// message on), rebuilds its region whenever the description, the form or a named
// external region it uses changes, and hands the region to the target a subclass
// defines (ApplyRegion). Only a form may own one.
#include <cstdint>
#include <string>

#include "gdi/gdi.h"
#include "gdi/owned_region.h"
#include "user/messages.h"
#include "user/window_procedure.h"
#include "vcl/component.h"

class TExternalRegion;
class TForm;

// Sent synchronously to the owner form's window by an external region, wParam 0, lParam
// the sender: its region changed / its name changed (FOldName holds the previous one).
constexpr UINT WM_EXTREGIONCHANGED = WM_USER + 0x04C0;
constexpr UINT WM_EXTREGIONRENAMED = WM_USER + 0x04C1;

class TRegionComp : public TComponent {
public:
    const char* ClassName() const noexcept override { return "TRegionComp"; }

    // The region description.
    const std::string& Region() const { return FRegion; }
    // Stores the description and, unless loading, rebuilds and applies it (every
    // assignment, also of the same text). Throws ECannotTranslate for a faulty
    // description (then FRgn is 0, the target keeps what it had and Region reads the new
    // text); other errors of the evaluation (EDivByZero...) pass unchanged.
    void SetRegion(const std::string& value);

    // Evaluates description against the owner form as it is now. The caller owns the
    // result; 0 when no command produced a region. Throws as SetRegion.
    HRGN TranslateRegion(const std::string& description);

    // Where the run-time window lies inside a visual designer's window (which always has
    // a sizing frame and a standard caption), from the owner's BorderStyle; all 0 unless
    // designing.
    int32_t DesignOffsetX() const;
    int32_t DesignOffsetY() const;
    int32_t DesignExtraWidth() const;
    int32_t DesignExtraHeight() const;

    // After the form was read: translates and applies the description for the first time.
    void Loaded() override;
    // Keeps FFirstExtRegion on the head of the form's external regions.
    void Notification(TComponent* component, TOperation operation) override;
    // The hook's procedure: rebuilds on the external regions' change and rename messages,
    // then passes every message to the saved procedure.
    virtual void WndProc(TMessage& message);

    // Hooks the owner's window (again, after its window was re-created) and rebuilds.
    virtual void Attach();
    // Removes the hook.
    virtual void Detach();
    // Tells the user what the description's evaluation reports without failing ("External
    // region NAME not found"): a message box. A subclass that shows such messages its own
    // way (a designer showing them beside the line) overrides it.
    virtual void ShowMessage(const std::string& text) const;

    // The region built from the description (owned by this component); 0 while none.
    HRGN Rgn() const { return FRgn.Get(); }
    TExternalRegion* FirstExtRegion() const { return FFirstExtRegion; }
    // True while the stub is installed on the owner's window.
    bool Hooked() const { return FObjectInstance != nullptr; }

protected:
    // className is the name of the class being created, for the owner check's message
    // (a virtual call in a constructor would see this class). Throws EOwnerMustBeForm
    // when owner is missing or not a form. Makes the owner create its window and hooks it.
    TRegionComp(TComponent* owner, const char* className);
    // Removes the hook, then RemoveRegion, then deletes FRgn.
    void Destroy() override;

    // Replaces FRgn by the translation of FRegion (0 for an empty description, without
    // translating). Always returns true; errors of the translation pass through.
    virtual bool BuildRegion();
    // Hands FRgn to the subclass's target.
    virtual void ApplyRegion() = 0;
    // Undoes the subclass's visible effect when the component goes away.
    virtual void RemoveRegion() = 0;

    // Installs the stub on the owner's window (first removing an existing hook, so the
    // saved procedure is never the stub itself). Creates the owner's window if needed.
    void HookOwner();
    // Removes the stub from the window it was installed on, if that window still exists
    // (it never creates one), then frees the stub.
    void UnhookOwner();
    // Passes message to the procedure saved by HookOwner; its result goes to the record.
    void CallPrevWndProc(TMessage& message);

    // The owner as a form; nullptr without one.
    TForm* OwnerForm() const;
    // The window the hook sits on; nullptr while not hooked.
    HWND HookedWindow() const { return FHookedWindow; }

    std::string FRegion;
    OwnedRegion FRgn;
    WNDPROC FOldWndProc = nullptr;
    WindowProcedurePtr FObjectInstance;
    TExternalRegion* FFirstExtRegion = nullptr;

private:
    // The head of the chain stores itself in FFirstExtRegion when a region component joins.
    friend class TExternalRegion;

    // The external region of this form whose address lParam carries; nullptr if none.
    TExternalRegion* FindSender(LPARAM lParam) const;
    void ExtRegionRenamed(const TExternalRegion& sender);

    HWND FHookedWindow = nullptr;
};
