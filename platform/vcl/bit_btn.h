#pragma once
// TBitBtn: a push button with a caption (and, on that desktop, an optional glyph, which
// the program's buttons do not use). Never the form's default button (Enter has no
// special meaning for it); while Cancel is set, Esc in its window clicks it.
#include <string>

#include "events.h"
#include "std_control.h"

class TBitBtn : public TStdControl {
public:
    explicit TBitBtn(TComponent* owner) : TStdControl(owner) {}
    const char* ClassName() const noexcept override { return "TBitBtn"; }

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value);

    // The cancel button of its window: Esc pressed anywhere in the window clicks it (as a
    // click of the user does) while it is enabled. Off by default.
    bool Cancel() const { return FCancel; }
    void SetCancel(bool value);

    // Runs OnClick as a click of the user does. An exception from the handler goes to
    // the application's exception handling when the click came from the user; from a
    // direct call it passes to the caller.
    void Click();

    TNotifyEvent OnClick;

protected:
    QWidget* CreateWidget(QWidget* area) override;
    void WidgetCreated() override;

private:
    // Makes the Esc shortcut when the button has a widget and is the cancel button.
    void ApplyCancel();

    std::string FCaption;
    bool FCancel = false;
};
