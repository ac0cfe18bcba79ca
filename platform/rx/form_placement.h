#pragma once
// TFormPlacement: remembers its owner form's position between runs.
//
// Where: a per-user settings file (INI format) in the XDG config directory, named after
// the executable's file name without its extension: $XDG_CONFIG_HOME/<exe>.ini, by
// default ~/.config/vextal.ini for the program. A renamed executable therefore finds no
// stored position. The values live in a group named after the form's class (TForm1):
//   [TForm1]
//   Left=201  Top=198  Width=360  Height=119  PixelsPerInch=96
// UseRegistry selects the desktop's registry over an INI file there; on Linux both are
// this one settings file, so it changes nothing.
//
// When: once loaded, the component takes over the form's OnShow, OnCloseQuery and
// OnDestroy and chains to the handlers the form had:
// - show: the stored position is restored, then the form's own OnShow runs;
// - close (the form's own OnCloseQuery first; only when it allows the close) and destroy
//   (when no save was made or tried since the last show): the position is saved, but
//   only once a restore has been attempted in this run. A save that fails is reported
//   once; destroy does not try again after a failed close.
// Restoring applies Left and Top only when the values were stored at the screen's
// current pixels per inch; the size is restored too for a sizeable form when both sides
// are from 1 to 32767 (what the window system can take), otherwise kept.
// A missing, unreadable or corrupt file, a value that is not a 32-bit number, and a
// stored position at which no screen would show a grabbable part of the window (32
// pixels each way, or the whole of a smaller side; a monitor since removed, a value
// near the integer limits) all mean "no stored position": the form stays where its
// layout puts it.
// An error while restoring or saving goes to Application().HandleException and the
// program goes on.
#include <string>

#include "vcl/component.h"
#include "vcl/events.h"
#include "vcl/exception.h"

class TClassRegistry;
class TForm;

// Options flags.
enum : unsigned { fpState = 1u << 0, fpPosition = 1u << 1 };

// The position could not be written.
class EPlacementError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EPlacementError"; }
};

class TFormPlacement : public TComponent {
public:
    explicit TFormPlacement(TComponent* owner) : TComponent(owner) {}
    const char* ClassName() const noexcept override { return "TFormPlacement"; }

    // Takes over the form's events (not in design mode). The form reader calls it.
    void Loaded() override;

    // What is kept: fpPosition (bounds). fpState (minimised or maximised) is accepted
    // and not restored.
    unsigned Options = fpPosition;
    bool UseRegistry = false;

    // The settings file; DefaultIniFileName() unless set (tests point it elsewhere).
    std::string IniFileName() const;
    void SetIniFileName(const std::string& fileName) { FIniFileName = fileName; }
    // The group: the owner form's class name.
    std::string IniSection() const;

    // Applies the stored position now; true if one was applied. Throws only for faults
    // of the program (no form owner); a bad file is "no stored position".
    bool RestoreFormPlacement();
    // Writes the position now (a corrupt file is replaced). Throws EPlacementError when
    // the file was not written.
    void SaveFormPlacement();

protected:
    // Hands the events back to a form that lives on.
    void Destroy() override;

private:
    TForm* Form() const;
    void FormShow(TComponent* sender);
    void FormCloseQuery(TComponent* sender, bool& canClose);
    void FormDestroy(TComponent* sender);

    std::string FIniFileName;
    bool FHooked = false;
    bool FRestoreAttempted = false;
    bool FSaveTried = false; // since the last restore
    TNotifyEvent FSaveFormShow;
    TCloseQueryEvent FSaveFormCloseQuery;
    TNotifyEvent FSaveFormDestroy;
};

// Registers TFormPlacement for form files: Options ([fpState, fpPosition]), UseRegistry.
void RegisterFormPlacement(TClassRegistry& registry);

// $XDG_CONFIG_HOME (or ~/.config) + "/" + the file name of exePath without its
// extension + ".ini". exePath "" means the running executable.
std::string DefaultIniFileName(const std::string& exePath = "");
