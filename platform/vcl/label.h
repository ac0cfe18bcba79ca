#pragma once
// TLabel: a line of text on a form. Non-windowed: the pointer goes through it to the
// form, so the form's hit test covers the label. With AutoSize (the default) the label
// takes the size of its text whenever caption or font change, so a substitute font that
// is wider than the one the form was designed with never cuts the text off.
#include <string>

#include "control.h"
#include "font.h"

// Where a line too wide for a label of fixed size (AutoSize off) is shortened with an
// ellipsis: not at all (it is cut off), in its middle (paths and file names keep their
// start and their end), or at its end.
enum class TEllipsisPosition { epNone, epPathEllipsis, epEndEllipsis };

class TLabel : public TControl, public TFontOwner {
public:
    explicit TLabel(TComponent* owner) : TControl(owner) {}
    const char* ClassName() const noexcept override { return "TLabel"; }

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value);
    void FontChanged();
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    // Applied to each line of the caption, whenever caption, font or size change.
    TEllipsisPosition EllipsisPosition() const { return FEllipsisPosition; }
    void SetEllipsisPosition(TEllipsisPosition value);
    void SetBounds(int left, int top, int width, int height) override;

protected:
    QWidget* CreateWidget(QWidget* area) override;
    void WidgetCreated() override;

private:
    void AdjustSize();
    // The caption as shown: each line shortened to the width as EllipsisPosition says.
    void ShowCaption();

    std::string FCaption;
    bool FAutoSize = true;
    TEllipsisPosition FEllipsisPosition = TEllipsisPosition::epNone;
};
