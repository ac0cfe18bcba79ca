// Reading a stored layout into a form: the order of the steps, fields and handlers,
// every fault of the file, and writing the form back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "embedded_resources.h"
#include "vcl/bit_btn.h"
#include "vcl/edit.h"
#include "vcl/form.h"
#include "vcl/form_file_writer.h"
#include "vcl/form_reader.h"
#include "vcl/form_writer.h"
#include "vcl/image.h"
#include "vcl/label.h"
#include "vcl/standard_classes.h"

namespace {

using Log = std::vector<std::string>;

// A component that logs what happens to it, with its own and its form's loading state.
class TProbe : public TComponent {
public:
    // TestRegistry swaps in a factory that passes a real log, which a probe needs as soon as a
    // value is set or Loaded runs, since both push into it.
    TProbe(TComponent* owner, Log* log = nullptr) : TComponent(owner), FLog(log) {}
    const char* ClassName() const noexcept override { return "TProbe"; }
    // The entry is built before anything else happens, so it holds the loading flags as they stood
    // when the reader assigned the value, and it precedes any entry the assignment itself causes.
    void SetValue(int value) {
        FLog->push_back(Name() + ".Value=" + std::to_string(value) + State());
        // 999 is the trigger for resizing the owner from inside a property assignment. The owner
        // must be a TForm; once its window exists, the new width makes it log a WM_SIZE right
        // after this probe's entry.
        if (value == 999) static_cast<TForm*>(Owner())->SetClientWidth(321);
    }
    void Loaded() override {
        TComponent::Loaded();
        FLog->push_back(Name() + ".Loaded");
    }
    // Reads the owner without a null check, so a probe whose value is set must have an owner.
    std::string State() const {
        return std::string(IsLoading() ? " loading" : " loaded") +
               (Owner()->IsLoading() ? "/form loading" : "/form loaded");
    }

private:
    Log* FLog;
};

// A form with published fields and methods, logging as TProbe does.
class TTestForm : public TForm {
public:
    // Published gets references to the members, so ReadForm can fill Edit1 and Probe1 by the
    // component names in the text. A field's declared type counts: Edit1 accepts a TEdit and
    // refuses a TLabel, while Probe1 is a plain TComponent pointer and can hold the probe.
    explicit TTestForm(TComponent* owner) : TForm(owner) {
        Published.Field("Edit1", Edit1);
        Published.Field("Probe1", Probe1);
        // Checks both fields at the moment the event fires, which shows whether the reader filled
        // them before it called OnCreate.
        Published.Method("FormCreate", [this](TComponent*) {
            FLog.push_back(std::string("FormCreate") + (Edit1 && Probe1 ? " fields set" : " fields missing"));
        });
        Published.Method("RunClick",
                         [this](TComponent* sender) { FLog.push_back("RunClick from " + sender->Name()); });
    }
    const char* ClassName() const noexcept override { return "TTestForm"; }
    void Loaded() override {
        TForm::Loaded();
        FLog.push_back("Form.Loaded");
    }
    void WndProc(TMessage& message) override {
        // Logged before the base handles the message, with the loading flag as it is during
        // delivery. Any size message adds an entry, so tests that compare the whole log also prove
        // that no extra one came.
        if (message.Msg == WM_SIZE)
            FLog.push_back(std::string("WM_SIZE") + (IsLoading() ? " while loading" : " after loading"));
        TForm::WndProc(message);
    }

    TPublished Published;
    TEdit* Edit1 = nullptr;
    TComponent* Probe1 = nullptr;
    Log FLog;
};

// The factory keeps the bare log pointer, so the log must outlive every use of the returned
// registry.
TClassRegistry TestRegistry(Log* log) {
    TClassRegistry registry = StandardClassRegistry();
    // The probe logs into the form's log; it is made by a factory bound to it.
    TClassInfo& probe = registry.RegisterClass<TProbe>("TProbe", "TComponent");
    probe.Create = [log](TComponent* owner) -> TComponent* { return Create<TProbe>(owner, log); };
    // Setters receive the component as TComponent. The cast holds because the property is
    // registered on TProbe's own class entry.
    probe.Property("Value", [](TComponent& c, const FormValue& v, TFormReadContext& r) {
        static_cast<TProbe&>(c).SetValue(r.Integer(v));
    });
    // Lets a layout create the form's window at a chosen point of the reading. False is read and
    // checked as a Boolean but does nothing.
    probe.Property("MakeHandle", [](TComponent& c, const FormValue& v, TFormReadContext& r) {
        if (r.Boolean(v)) static_cast<TForm*>(c.Owner())->HandleNeeded();
    });
    return registry;
}

// Member order matters: the registry's initialiser takes the address of the form's log, so the
// form must be constructed first, and it is then also destroyed last.
struct FormFixture : testing::Test {
    ComponentPtr<TTestForm> form{Create<TTestForm>(nullptr)};
    TClassRegistry registry = TestRegistry(&form->FLog);
};

using FormReader = FormFixture;

// Probe1 creates the window halfway through, after ClientWidth was read. Probe2 follows in the
// text to show that the form is still loading then, and that reading goes on normally with a live
// window.
TEST_F(FormReader, RunsTheStepsInOrder) {
    ReadForm(*form, R"(object TestForm1: TTestForm
  Caption = 'Test'
  ClientWidth = 200
  OnCreate = FormCreate
  object Probe1: TProbe
    Value = 1
    MakeHandle = True
  end
  object Edit1: TEdit
    Text = 'abc'
  end
  object Probe2: TProbe
    Value = 2
    MakeHandle = False
  end
end
)",
             registry, form->Published);
    // Values come in text order while everything is loading. Then each component gets Loaded in
    // creation order, the form gets it last, and OnCreate follows. The early window adds no
    // WM_SIZE entry.
    const Log expected = {
        "Probe1.Value=1 loading/form loading",
        "Probe2.Value=2 loading/form loading",
        "Probe1.Loaded",
        "Probe2.Loaded",
        "Form.Loaded",
        "FormCreate fields set",
    };
    EXPECT_EQ(form->FLog, expected);
    EXPECT_EQ(form->Name(), "TestForm1");
    EXPECT_EQ(form->Caption(), "Test");
    EXPECT_EQ(form->ClientWidth(), 200);
    // An assertion, because the indexed lookups below need the components. Their order is that of
    // the text: Probe1 is 0, Edit1 is 1, Probe2 is 2.
    ASSERT_EQ(form->ComponentCount(), 3);
    EXPECT_EQ(form->Components(1), form->Edit1);
    EXPECT_EQ(form->Edit1->Parent(), form.get());
    EXPECT_EQ(form->Edit1->Text(), "abc");
    EXPECT_EQ(form->Probe1, form->Components(0));
    EXPECT_FALSE(form->IsLoading());
    EXPECT_FALSE(form->Components(2)->IsLoading());
}

// MakeHandle stands before Value on purpose: the window must exist when 999 resizes the form, or
// there would be no WM_SIZE to log. The width of 321 must also survive the end of loading.
TEST_F(FormReader, SizeMessagesDuringLoadingSeeTheLoadingState) {
    ReadForm(*form, R"(object TestForm1: TTestForm
  object Probe1: TProbe
    MakeHandle = True
    Value = 999
  end
end
)",
             registry, form->Published);
    const Log expected = {
        "Probe1.Value=999 loading/form loading",
        "WM_SIZE while loading",
        "Probe1.Loaded",
        "Form.Loaded",
    };
    EXPECT_EQ(form->FLog, expected);
    EXPECT_EQ(form->ClientWidth(), 321);
}

// Clicking the button runs the published method with the button as sender, so the log ends with
// its name. The log starts with Form.Loaded because reading alone already adds that entry.
TEST_F(FormReader, BindsHandlersByMethodName) {
    ReadForm(*form, R"(object TestForm1: TTestForm
  object Run: TBitBtn
    OnClick = RunClick
  end
end
)",
             registry, form->Published);
    auto* button = static_cast<TBitBtn*>(form->FindComponent("Run"));
    ASSERT_NE(button, nullptr);
    button->Click();
    EXPECT_EQ(form->FLog, (Log{"Form.Loaded", "RunClick from Run"}));
    // The way back from an event to its method name; the writer is given the same Published and
    // has to put out a name, not a callable.
    EXPECT_EQ(form->Published.BoundMethod(button, "OnClick"), "RunClick");
}

// Parent follows the nesting in the text, but the owner is the form at every depth. That is why
// FindComponent on the form also finds Label1, which sits inside Edit1.
TEST_F(FormReader, ControlsNestInsideWindowedControls) {
    ReadForm(*form, R"(object TestForm1: TTestForm
  object Edit1: TEdit
    object Label1: TLabel
      Caption = 'in the edit'
    end
  end
  object Label2: TLabel
  end
end
)",
             registry, form->Published);
    EXPECT_EQ(static_cast<TControl*>(form->FindComponent("Label1"))->Parent(), form->Edit1);
    EXPECT_EQ(static_cast<TControl*>(form->FindComponent("Label2"))->Parent(), form.get());
    EXPECT_EQ(form->FindComponent("Label1")->Owner(), form.get());
}

// One faulty layout and the exact message it must give. Lines count from 1, with each \n in the
// text starting the next one.
struct ReaderErrorCase {
    const char* text;
    const char* message;
};

class FormReaderErrors : public testing::TestWithParam<ReaderErrorCase> {};

TEST_P(FormReaderErrors, NameTheFaultAndItsLine) {
    ComponentPtr<TTestForm> form(Create<TTestForm>(nullptr));
    const TClassRegistry registry = TestRegistry(&form->FLog);
    // Returning nullopt means the name is unknown, which the reader must turn into its own
    // "Resource ... not found" error with the line of the property.
    const TResourceLoader resources =
        [](const std::string& name) -> std::optional<std::vector<unsigned char>> {
        if (name == "empty.bin") return std::vector<unsigned char>{};
        return std::nullopt;
    };
    try {
        ReadForm(*form, GetParam().text, registry, form->Published, resources);
        // Reached only when ReadForm returns normally. An exception of another type passes the
        // catch below and fails the test as well.
        FAIL() << "read without error";
    } catch (const EFormFileError& e) {
        EXPECT_EQ(e.Message(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormReaderErrors,
    testing::Values(
        ReaderErrorCase{"object F: TOtherForm\nend",
                        "The form file is for class TOtherForm, not TTestForm in line 1"},
        ReaderErrorCase{"object F: TTestForm\n  object X: TNoSuchClass\n  end\nend",
                        "Class TNoSuchClass not found in line 2"},
        ReaderErrorCase{"object F: TTestForm\n  object X: TControl\n  end\nend",
                        "Class TControl not found in line 2"},
        ReaderErrorCase{"object F: TTestForm\n  Colour = clRed\nend",
                        "Property Colour does not exist in TForm in line 2"},
        ReaderErrorCase{"object F: TTestForm\n  object L: TLabel\n    Text = 'x'\n  end\nend",
                        "Property Text does not exist in TLabel in line 3"},
        ReaderErrorCase{"object F: TTestForm\n  Caption = 5\nend", "Invalid value for Caption in line 2"},
        ReaderErrorCase{"object F: TTestForm\n  Left = 'five'\nend", "Invalid value for Left in line 2"},
        ReaderErrorCase{"object F: TTestForm\n  BorderStyle = bsRound\nend",
                        "Invalid value for BorderStyle in line 2"},
        ReaderErrorCase{"object F: TTestForm\n  BorderIcons = [biSystemMenu, biClose]\nend",
                        "Invalid value for BorderIcons in line 2"},
        ReaderErrorCase{"object F: TTestForm\n  Color = clPlaid\nend", "Invalid value for Color in line 2"},
        ReaderErrorCase{"object F: TTestForm\n  PixelsPerInch = 120\nend",
                        "Invalid value for PixelsPerInch in line 2"},
        ReaderErrorCase{"object F: TTestForm\n  object E: TEdit\n    ReadOnly = Yes\n  end\nend",
                        "Invalid value for ReadOnly in line 3"},
        ReaderErrorCase{"object F: TTestForm\n  OnShow = NoSuchMethod\nend",
                        "Method NoSuchMethod not found in line 2"},
        ReaderErrorCase{"object F: TTestForm\n  OnShow = 'FormCreate'\nend",
                        "Invalid value for OnShow in line 2"},
        ReaderErrorCase{
            "object F: TTestForm\n  object I: TImage\n    Picture.Data = @missing.jpg\n  end\nend",
            "Resource missing.jpg not found in line 3"},
        ReaderErrorCase{"object F: TTestForm\n  object Edit1: TLabel\n  end\nend",
                        "Field Edit1 is not a TLabel in line 2"}));

// The binary value is well formed for the file, so the fault arises when the picture takes the
// bytes. It is expected as EInvalidGraphic, not as the EFormFileError of the table above.
TEST(FormReaderPicture, RejectsDataThatIsNoJpeg) {
    ComponentPtr<TTestForm> form(Create<TTestForm>(nullptr));
    const TClassRegistry registry = TestRegistry(&form->FLog);
    EXPECT_THROW(ReadForm(*form,
                          "object F: TTestForm\n  object I: TImage\n    Picture.Data = {0102}\n  end\nend",
                          registry, form->Published),
                 EInvalidGraphic);
}

// Canonical text: every property away from its default, in the registry's order.
const char* const kCanonical = R"(object TestForm1: TTestForm
  Left = 201
  Top = 198
  ClientHeight = 117
  ClientWidth = 358
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsSingle
  Caption = 'Vextal v0.1b'
  Color = clNavy
  Font.Height = -13
  Font.Name = 'DejaVu Sans'
  Font.Style = [fsBold]
  OnCreate = FormCreate
  object Label1: TLabel
    Left = 8
    Top = 36
    Width = 51
    Height = 13
    Caption = 'SQL file(s):'
  end
  object Edit1: TEdit
    Left = 64
    Top = 32
    Width = 257
    Height = 21
    TabOrder = 0
    Text = 'it\'s'
    ReadOnly = True
  end
  object StartBtn: TBitBtn
    Left = 200
    Top = 88
    Width = 75
    Height = 25
    ParentFont = False
    Font.Color = clRed
    TabOrder = 1
    Hint = 'Run them'
    ParentShowHint = False
    ShowHint = True
    Caption = 'Run'
    OnClick = RunClick
  end
  object DatabaseCombo: TComboBox
    Visible = False
    ItemHeight = 15
    Sorted = True
  end
  object OpenDialog1: TOpenDialog
    Filter = 'SQL files (*.sql)|*.SQL|All files (*.*)|*.*'
    FilterIndex = 2
    Options = [ofAllowMultiSelect, ofFileMustExist, ofEnableSizing]
  end
end
)";

// WriteForm turns the components into a FormObject tree and WriteFormFile turns that into text.
// Equality is exact, so a property added to kCanonical must differ from its default and stand at
// its place in the registry's order.
TEST_F(FormReader, WritesBackWhatItRead) {
    ReadForm(*form, kCanonical, registry, form->Published);
    EXPECT_EQ(WriteFormFile(WriteForm(*form, registry, form->Published)), kCanonical);
}

// Each property given here equals its default, so both objects come back with only their name and
// class. The label still has to be written, even with nothing inside it.
TEST_F(FormReader, WriterLeavesOutDefaults) {
    ReadForm(*form,
             "object TestForm1: TTestForm\n  Color = clBtnFace\n  Font.Name = 'MS Sans Serif'\n  "
             "Font.Charset = DEFAULT_CHARSET\n"
             "  PixelsPerInch = 96\n  TextHeight = 13\n  object L: TLabel\n    ParentFont = True\n    "
             "Visible = True\n  end\nend\n",
             registry, form->Published);
    EXPECT_EQ(WriteFormFile(WriteForm(*form, registry, form->Published)),
              "object TestForm1: TTestForm\n  object L: TLabel\n  end\nend\n");
}

TEST_F(FormReader, PictureFromAResourceIsWrittenAsItsBytes) {
    const std::span<const unsigned char> banner = EmbeddedBanner();
    // The span is captured by value, but it only views the embedded bytes; each call hands the
    // reader a fresh copy of them.
    const TResourceLoader resources =
        [banner](const std::string& name) -> std::optional<std::vector<unsigned char>> {
        if (name != "banner.jpg") return std::nullopt;
        return std::vector<unsigned char>(banner.begin(), banner.end());
    };
    ReadForm(
        *form,
        "object TestForm1: TTestForm\n  object Image1: TImage\n    Picture.Data = @banner.jpg\n  end\nend\n",
        registry, form->Published, resources);
    const FormObject written = WriteForm(*form, registry, form->Published);
    ASSERT_EQ(written.Children.size(), 1u);
    // Being at index 0 also means that no property ahead of Picture.Data was found to differ from
    // its default. The at call throws if nothing was written.
    const FormValue& data = written.Children[0].Properties.at(0).Value;
    // The name banner.jpg is not kept. The written form carries the bytes themselves, which is why
    // the second reading below needs no resource loader.
    EXPECT_EQ(data, FormValue::Binary(std::vector<unsigned char>(banner.begin(), banner.end())));
    // And that text reads back into the same picture.
    ComponentPtr<TTestForm> again(Create<TTestForm>(nullptr));
    // The second form must bring its own Published, since the first one's fields and methods are
    // bound to the first form.
    ReadForm(*again, WriteFormFile(written), registry, again->Published);
    EXPECT_EQ(static_cast<TImage*>(again->FindComponent("Image1"))->Picture().Data(),
              written.Children[0].Properties[0].Value.Bytes);
}

} // namespace
