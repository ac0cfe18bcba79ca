#include "form_placement.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "vcl/application.h"
#include "vcl/class_registry.h"
#include "vcl/form.h"
#include "vcl/typed_properties.h"

namespace {

// The user's pixels-per-inch setting. Qt scales the whole layout by the device pixel
// ratio and reports the logical DPI of the scaled space, so the setting is the product.
int ScreenPixelsPerInch() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchY() * screen->devicePixelRatio()))
                  : 96;
}

std::optional<int> ReadInt(const QSettings& settings, const char* key) {
    bool ok = false;
    const int value = settings.value(QLatin1String(key)).toString().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The largest window side that is restored: X window coordinates are 16-bit.
constexpr int kMaxWindowSide = 32767;
// How much of the window must be on one screen for the user to grab it and move it.
constexpr int64_t kGrabSide = 32;

// True if some screen shows enough of the window at left, top to grab it. Worked out
// in 64 bits: a stored position near the integer limits must not wrap onto a screen.
bool ReachableOnSomeScreen(int64_t left, int64_t top, int64_t width, int64_t height) {
    const int64_t needX = std::min(width, kGrabSide), needY = std::min(height, kGrabSide);
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect s = screen->geometry();
        const int64_t shownX =
            std::min(left + width, int64_t{s.x()} + s.width()) - std::max(left, int64_t{s.x()});
        const int64_t shownY =
            std::min(top + height, int64_t{s.y()} + s.height()) - std::max(top, int64_t{s.y()});
        if (shownX >= needX && shownY >= needY) return true;
    }
    return false;
}

bool IsWindowSide(const std::optional<int>& side) { return side && *side >= 1 && *side <= kMaxWindowSide; }

bool IsSizeable(const TForm& form) {
    return form.BorderStyle() == bsSizeable || form.BorderStyle() == bsSizeToolWin;
}

// The file's bytes; nothing when it cannot be read.
std::optional<QByteArray> FileBytes(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

} // namespace

std::string DefaultIniFileName(const std::string& exePath) {
    const QString path =
        exePath.empty() ? QCoreApplication::applicationFilePath() : QString::fromStdString(exePath);
    QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return (dir + QLatin1Char('/') + QFileInfo(path).completeBaseName() + QStringLiteral(".ini"))
        .toStdString();
}

std::string TFormPlacement::IniFileName() const {
    return FIniFileName.empty() ? DefaultIniFileName() : FIniFileName;
}

TForm* TFormPlacement::Form() const { return dynamic_cast<TForm*>(Owner()); }

std::string TFormPlacement::IniSection() const {
    TForm* form = Form();
    return form ? form->ClassName() : std::string();
}

bool TFormPlacement::RestoreFormPlacement() {
    TForm* form = Form();
    if (!form) throw EComponentError("TFormPlacement needs a form as its owner");
    FRestoreAttempted = true;
    FSaveTried = false;
    if (!(Options & fpPosition)) return false;
    QSettings s(QString::fromStdString(IniFileName()), QSettings::IniFormat);
    if (s.status() != QSettings::NoError) return false;
    s.beginGroup(QString::fromStdString(IniSection()));
    const std::optional<int> ppi = ReadInt(s, "PixelsPerInch");
    const std::optional<int> left = ReadInt(s, "Left");
    const std::optional<int> top = ReadInt(s, "Top");
    std::optional<int> width = ReadInt(s, "Width");
    std::optional<int> height = ReadInt(s, "Height");
    s.endGroup();
    if (!ppi || !left || !top || *ppi != ScreenPixelsPerInch()) return false;
    if (!IsSizeable(*form) || !IsWindowSide(width) || !IsWindowSide(height)) {
        width = form->Width();
        height = form->Height();
    }
    if (!ReachableOnSomeScreen(*left, *top, std::max(*width, 1), std::max(*height, 1))) return false;
    form->SetBounds(*left, *top, *width, *height);
    return true;
}

void TFormPlacement::SaveFormPlacement() {
    TForm* form = Form();
    if (!form || !(Options & fpPosition)) return;
    FSaveTried = true;
    const QString fileName = QString::fromStdString(IniFileName());
    const std::optional<QByteArray> before = FileBytes(fileName);
    QSettings settings(fileName, QSettings::IniFormat);
    settings.beginGroup(QString::fromStdString(IniSection()));
    settings.setValue(QStringLiteral("Left"), form->Left());
    settings.setValue(QStringLiteral("Top"), form->Top());
    settings.setValue(QStringLiteral("Width"), form->Width());
    settings.setValue(QStringLiteral("Height"), form->Height());
    settings.setValue(QStringLiteral("PixelsPerInch"), ScreenPixelsPerInch());
    settings.endGroup();
    settings.sync();
    // A corrupt file reports a format error, and the settings object keeps reporting
    // it after the write that replaced the file; then the file itself tells.
    const QSettings::Status status = settings.status();
    if (status != QSettings::NoError && (status != QSettings::FormatError || FileBytes(fileName) == before))
        throw EPlacementError("Cannot save the window position to " + fileName.toStdString());
}

void TFormPlacement::Loaded() {
    TComponent::Loaded();
    TForm* form = Form();
    if (!form || IsDesigning() || FHooked) return;
    FSaveFormShow = std::move(form->OnShow);
    FSaveFormCloseQuery = std::move(form->OnCloseQuery);
    FSaveFormDestroy = std::move(form->OnDestroy);
    form->OnShow = [this](TComponent* sender) { FormShow(sender); };
    form->OnCloseQuery = [this](TComponent* sender, bool& canClose) { FormCloseQuery(sender, canClose); };
    form->OnDestroy = [this](TComponent* sender) { FormDestroy(sender); };
    FHooked = true;
}

void TFormPlacement::Destroy() {
    if (TForm* form = Form(); form && FHooked && !form->IsDestroying()) {
        form->OnShow = std::move(FSaveFormShow);
        form->OnCloseQuery = std::move(FSaveFormCloseQuery);
        form->OnDestroy = std::move(FSaveFormDestroy);
    }
    FHooked = false;
    TComponent::Destroy();
}

// Restoring first, so the form's own OnShow sees the restored position. A failure of
// either is reported and the other still runs: the window opens in any case.
void TFormPlacement::FormShow(TComponent* sender) {
    try {
        RestoreFormPlacement();
    } catch (const std::exception& e) {
        Application().HandleException(e);
    }
    if (FSaveFormShow) FSaveFormShow(sender);
}

void TFormPlacement::FormCloseQuery(TComponent* sender, bool& canClose) {
    if (FSaveFormCloseQuery) FSaveFormCloseQuery(sender, canClose);
    if (!canClose || !FRestoreAttempted) return;
    try {
        SaveFormPlacement();
    } catch (const std::exception& e) {
        Application().HandleException(e);
    }
}

void TFormPlacement::FormDestroy(TComponent* sender) {
    if (FRestoreAttempted && !FSaveTried) {
        try {
            SaveFormPlacement();
        } catch (const std::exception& e) {
            Application().HandleException(e);
        }
    }
    if (FSaveFormDestroy) FSaveFormDestroy(sender);
}

void RegisterFormPlacement(TClassRegistry& registry) {
    TClassInfo& info = registry.RegisterClass<TFormPlacement>("TFormPlacement", "TComponent");
    info.Property(
        "Options",
        [](TComponent& c, const FormValue& v, TFormReadContext& r) {
            unsigned options = 0;
            for (const std::string& item : r.Set(v)) {
                if (SameText(item, "fpState"))
                    options |= fpState;
                else if (SameText(item, "fpPosition"))
                    options |= fpPosition;
                else
                    r.Invalid();
            }
            static_cast<TFormPlacement&>(c).Options = options;
        },
        [](const TComponent& c, const TFormWriteContext&) -> std::optional<FormValue> {
            const unsigned options = static_cast<const TFormPlacement&>(c).Options;
            if (options == fpPosition) return std::nullopt;
            std::vector<std::string> items;
            if (options & fpState) items.emplace_back("fpState");
            if (options & fpPosition) items.emplace_back("fpPosition");
            return FormValue::Set(std::move(items));
        });
    BooleanProperty<TFormPlacement>(info, "UseRegistry", &TFormPlacement::UseRegistry, false);
}
