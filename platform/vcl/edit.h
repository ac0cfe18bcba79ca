#pragma once
// TEdit: a one-line text box.
#include <string>

#include "std_control.h"

class TEdit : public TStdControl {
public:
    explicit TEdit(TComponent* owner) : TStdControl(owner) {}
    const char* ClassName() const noexcept override { return "TEdit"; }

    // The text shown (what the user typed, once the box exists). A text set here is
    // shown from its beginning, the cursor before its first character.
    std::string Text() const;
    void SetText(const std::string& value);
    // A read-only box shows its text and lets it be selected and copied, not changed.
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);

protected:
    QWidget* CreateWidget(QWidget* area) override;
    void WidgetCreated() override;

private:
    std::string FText;
    bool FReadOnly = false;
};
