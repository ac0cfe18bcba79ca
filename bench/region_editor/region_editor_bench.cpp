// The editor's live update against translating alone, for a 3840 x 2160 window and a
// 200-line description (a rounded rectangle with 198 elliptic holes):
//   Translate            the language alone (what any evaluation costs)
//   Keystroke            one key event in the text pane, the evaluation it triggers and
//                        the canvas repainted (the typing pause before it is not included:
//                        it is a fixed 120 ms by design)
//   TranslateDraw/<zoom> evaluation and canvas repaint at fit, 100 % ... 3200 %
//   SelectLine           another line selected in the text pane (every line in turn): what
//                        it adds and removes (two evaluations), the Shape panel, the outline,
//                        the canvas's highlight and handles; SelectLineDraw with the repaint
//   SnapTargets          what a drag snaps to, made once when the drag starts
//   SnappedDrag          the snapped edit of one mouse move while a shape is dragged
//   DragMove             that mouse move as the window takes it: the snapped edit, the
//                        dragged copy evaluated and the canvas repainted
// and, each against its own baseline or none:
//   Translate30          the language alone for a 30-line description whose shapes are
//                        measured from every edge and the centre
//   SizeSweep            the size sweep of that description over 16 sizes, from a quarter of
//                        the window to twice it (the sweep panel's range), against Translate30
//   SvgImport            importing an SVG drawing of 200 polygons of 20 points each
// The canvas shows a 1400 x 900 view, as on a laptop screen. Run headless:
//   QT_QPA_PLATFORM=offscreen build/bench/region_editor/region_editor_bench
// The editor's settings (snapping on, no grid) are the defaults: the run gets a settings
// folder of its own and leaves the user's untouched.
// Goal: Keystroke, SelectLineDraw and DragMove within one frame (16 ms).
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QScrollArea>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "description_edit.h"
#include "document.h"
#include "editor_context.h"
#include "editor_window.h"
#include "region_canvas.h"
#include "region_language.h"
#include "shape_handles.h"
#include "shape_import.h"
#include "size_sweep.h"
#include "snapped_drag.h"
#include "snapping.h"
#include "vcl/application.h"
#include "window_panel.h"

namespace {

QString description() {
    QStringList lines = {QStringLiteral("U0,0,W,H,40,40"), QStringLiteral("D")};
    for (int i = 0; lines.size() < 200; ++i) {
        const int x = 40 + (i % 18) * 205, y = 40 + (i / 18) * 190;
        lines << QStringLiteral("E%1,%2,%3,%4").arg(x).arg(y).arg(x + 160).arg(y + 150);
    }
    return lines.join(QLatin1Char('\n'));
}

// The size sweep's description: the rounded rectangle with 28 holes, a quarter of them
// measured from the left and top edges, a quarter from the right edge, a quarter from the
// centre and a quarter from the bottom edge, so that the sweep moves them apart, together
// and out of the window.
Document sweepDocument() {
    std::vector<std::string> lines = {"U0,0,W,H,40,40", "D"};
    for (int i = 0; lines.size() < 30; ++i) {
        const int a = 40 + (i % 7) * 230, b = 40 + (i / 7) * 200;
        const std::string x1 = std::to_string(a), y1 = std::to_string(b);
        const std::string x2 = std::to_string(a + 160), y2 = std::to_string(b + 150);
        switch (i % 4) {
        case 0: lines.push_back("E" + x1 + "," + y1 + "," + x2 + "," + y2); break;
        case 1: lines.push_back("EW-" + x2 + "," + y1 + ",W-" + x1 + "," + y2); break;
        case 2: lines.push_back("EW/2-" + x2 + ",H/2-" + y2 + ",W/2-" + x1 + ",H/2-" + y1); break;
        default: lines.push_back("E" + x1 + ",H-" + y2 + "," + x2 + ",H-" + y1); break;
        }
    }
    Document document;
    document.setLines(std::move(lines));
    return document;
}

// An SVG drawing of 200 stars of 20 points (10 tips) on a 20 x 10 grid, in a group that a
// transform moves, every third star filled even-odd; coordinates with two decimals, as
// drawing programs write them.
std::string svgDrawing() {
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 2000 1000\">\n"
                      "<g transform=\"translate(0.5 0.5)\">\n";
    char point[48];
    for (int k = 0; k < 200; ++k) {
        const double cx = 50 + (k % 20) * 100, cy = 50 + (k / 20) * 100;
        svg += k % 3 == 0 ? "<polygon fill-rule=\"evenodd\" points=\"" : "<polygon points=\"";
        for (int p = 0; p < 20; ++p) {
            const double angle = (p + k * 0.05) * 2 * std::numbers::pi / 20, r = p % 2 ? 20.0 : 45.0;
            std::snprintf(point, sizeof point, "%s%.2f,%.2f", p ? " " : "", cx + r * std::cos(angle),
                          cy + r * std::sin(angle));
            svg += point;
        }
        svg += "\"/>\n";
    }
    return svg + "</g>\n</svg>\n";
}

std::unique_ptr<EditorWindow> editor;

// The line that the keystrokes edit and the drags move: E1680,990,1840,1140.
constexpr int kEditedLine = 100;

// Where the drags take line kEditedLine, from where the mouse was pressed: a few pixels
// (pulled back into its column and row), a column on (onto the next shape's edges), its
// centre onto the window's centre, its left edge onto the window's, and further off.
constexpr POINT kDrags[] = {{3, -2}, {207, 4}, {160, 15}, {-1678, 3}, {611, -377}, {-93, 251}};

// The cursor at the end of the edited line, as the keystrokes expect it.
void cursorToEditedLine() {
    editor->editor()->selectLine(kEditedLine);
    editor->editor()->moveCursor(QTextCursor::EndOfLine);
    QApplication::processEvents();
}

void setUp() {
    editor = std::make_unique<EditorWindow>();
    editor->resize(1900, 1000);
    editor->show();
    WindowSettings s = editor->windowPanel()->settings();
    s.width = 3840;
    s.height = 2160;
    editor->windowPanel()->setSettings(s);
    editor->editor()->setPlainText(description());
    editor->evaluateNow();
    // The keystrokes make the edited line's last number lose and regain a digit.
    cursorToEditedLine();
}

void press(int key, const QString& text) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(editor->editor(), &event);
}

void Translate(benchmark::State& state) {
    EditorContext context(editor->simulatedWindow(), editor->document().namedRegions(), {}, 0);
    const std::string text = editor->document().description();
    for (auto _ : state) {
        OwnedRegion region(RegionLanguage(context).Translate(text));
        benchmark::DoNotOptimize(region.Get());
    }
}

void Keystroke(benchmark::State& state) {
    editor->canvas()->zoomToFit();
    bool removed = false;
    for (auto _ : state) {
        if (removed)
            press(Qt::Key_0, QStringLiteral("0"));
        else
            press(Qt::Key_Backspace, QString());
        removed = !removed;
        editor->evaluateNow();
        editor->canvas()->repaint();
    }
    if (removed) press(Qt::Key_0, QStringLiteral("0"));
}

void TranslateDraw(benchmark::State& state, double zoom) {
    if (zoom == 0)
        editor->canvas()->zoomToFit();
    else
        editor->canvas()->setZoom(zoom);
    QApplication::processEvents();
    for (auto _ : state) {
        editor->evaluateNow();
        editor->canvas()->repaint();
    }
}

void SelectLine(benchmark::State& state, bool draw) {
    editor->canvas()->zoomToFit();
    QApplication::processEvents();
    // A hole's line takes its pixels out of the outline: the canvas must show that.
    int line = 50;
    editor->editor()->selectLine(line);
    editor->showContributionNow();
    if (editor->canvas()->overlay().removed.isEmpty()) {
        state.SkipWithError("selecting a line shows no contribution");
        return;
    }
    for (auto _ : state) {
        // 37 and 200 have no common divisor: every line in turn, the operation line too.
        line = (line + 37) % 200;
        editor->editor()->selectLine(line);
        // As when the user stops on the line: its contribution too.
        editor->showContributionNow();
        if (draw) editor->canvas()->repaint();
    }
    cursorToEditedLine();
}

void MakeSnapTargets(benchmark::State& state) {
    for (auto _ : state) {
        const SnapTargets targets = snapTargets(editor->document(), editor->simulatedWindow(), kEditedLine);
        benchmark::DoNotOptimize(targets.x.data());
        benchmark::DoNotOptimize(targets.y.data());
    }
}

// The window's tolerance at fit: six screen pixels.
double fitTolerance() {
    editor->canvas()->zoomToFit();
    return 6.0 / editor->canvas()->zoom();
}

void SnapMove(benchmark::State& state) {
    const double tolerance = fitTolerance();
    const SnapTargets targets = snapTargets(editor->document(), editor->simulatedWindow(), kEditedLine);
    size_t move = 0, snapped = 0;
    for (auto _ : state) {
        const POINT d = kDrags[move++ % std::size(kDrags)];
        const auto drag = snappedDragEdit(editor->document(), kEditedLine, kWholeShape, d.x, d.y,
                                          editor->simulatedWindow(), targets, 0, tolerance);
        snapped += drag.snap.x.target || drag.snap.y.target;
        benchmark::DoNotOptimize(drag.command);
    }
    if (move > 0 && snapped == 0) state.SkipWithError("no move snapped");
}

void DragMove(benchmark::State& state) {
    if (!editor->action(QStringLiteral("snap"))->isChecked()) {
        state.SkipWithError("snapping is off");
        return;
    }
    RegionCanvas* canvas = editor->canvas();
    canvas->zoomToFit();
    editor->editor()->selectLine(kEditedLine);
    QApplication::processEvents();
    const std::string before = editor->document().description();
    const std::vector<RECT> unmoved = editor->evaluation().boxes();
    size_t move = 0;
    for (auto _ : state) {
        const POINT d = kDrags[move++ % std::size(kDrags)];
        emit canvas->handleDragged(kWholeShape, QPoint(d.x, d.y), false);
        canvas->repaint();
    }
    // A move far from where the drag began shows the hole elsewhere: the copy was evaluated.
    emit canvas->handleDragged(kWholeShape, QPoint(-93, 251), false);
    if (editor->evaluation().boxes() == unmoved) state.SkipWithError("the drag moved nothing");
    // Released where it was pressed: the description stays as it was.
    emit canvas->handleDragged(kWholeShape, QPoint(), true);
    if (editor->document().description() != before) state.SkipWithError("the drag changed the description");
    cursorToEditedLine();
}

void TranslateText(benchmark::State& state, const std::string& text) {
    EditorContext context(editor->simulatedWindow(), editor->document().namedRegions(), {}, 0);
    for (auto _ : state) {
        OwnedRegion region(RegionLanguage(context).Translate(text));
        benchmark::DoNotOptimize(region.Get());
    }
}

std::vector<SweepSize> sweepRange() {
    const SimulatedWindow& window = editor->simulatedWindow();
    return sweepSizes(window, window.width / 4, window.height / 4, 16);
}

void SizeSweep(benchmark::State& state) {
    const Document document = sweepDocument();
    const std::vector<SweepSize> sizes = sweepRange();
    if (sizes.size() != 16) {
        state.SkipWithError("the sweep range does not give 16 sizes");
        return;
    }
    for (auto _ : state) {
        const SweepResult result = sweep(document, editor->simulatedWindow(), sizes);
        benchmark::DoNotOptimize(result.findings.data());
    }
}

void SvgImport(benchmark::State& state, const std::string& svg) {
    const ShapeImport check = importSvg(svg, editor->simulatedWindow());
    if (check.lines.size() != 200 || !check.skipped.empty()) {
        state.SkipWithError("the drawing does not import as 200 polygons");
        return;
    }
    for (auto _ : state) {
        const ShapeImport imported = importSvg(svg, editor->simulatedWindow());
        benchmark::DoNotOptimize(imported.lines.data());
    }
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                const std::string& name = run.run_name.function_name;
                // In milliseconds, whatever unit the console shows.
                const double toMs = 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
                if (!Wall.count(name)) Order.push_back(name);
                Wall[name] = run.GetAdjustedRealTime() * toMs;
                Cpu[name] = run.GetAdjustedCPUTime() * toMs;
            }
    }
    // Per iteration, in milliseconds, by benchmark name; the names as they ran.
    std::map<std::string, double> Wall, Cpu;
    std::vector<std::string> Order;
};

// What each case is compared with: translating its own description; the SVG import
// translates nothing.
std::string baselineOf(const std::string& name) {
    if (name == "Translate30" || name == "SizeSweep") return "Translate30";
    if (name == "SvgImport") return {};
    return "Translate";
}

} // namespace

int main(int argc, char** argv) {
    // The editor reads and writes its settings: here in a folder of the run's own.
    QTemporaryDir user(QDir::tempPath() + QStringLiteral("/region_editor_bench-XXXXXX"));
    if (!user.isValid() || !QDir(user.path()).mkpath(QStringLiteral("home")) ||
        !QDir(user.path()).mkpath(QStringLiteral("config"))) {
        std::fprintf(stderr, "region_editor_bench: cannot make a settings folder in %s\n",
                     qPrintable(QDir::tempPath()));
        return 1;
    }
    qputenv("HOME", user.filePath(QStringLiteral("home")).toUtf8());
    qputenv("XDG_CONFIG_HOME", user.filePath(QStringLiteral("config")).toUtf8());
    Application().Initialize(argc, argv);
    setUp();
    const auto add = [](const std::string& name, auto&& fn, auto&&... args) {
        return benchmark::RegisterBenchmark(name.c_str(), fn, args...)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    };
    add("Translate", Translate);
    add("Keystroke", Keystroke);
    const std::pair<const char*, double> zooms[] = {{"fit", 0}, {"100", 1},   {"200", 2},  {"400", 4},
                                                    {"800", 8}, {"1600", 16}, {"3200", 32}};
    for (const auto& [name, zoom] : zooms) add(std::string("TranslateDraw/") + name, TranslateDraw, zoom);
    add("SelectLine", SelectLine, false);
    add("SelectLineDraw", SelectLine, true);
    add("SnapTargets", MakeSnapTargets)->Unit(benchmark::kMicrosecond);
    add("SnappedDrag", SnapMove)->Unit(benchmark::kMicrosecond);
    add("DragMove", DragMove);
    add("Translate30", TranslateText, sweepDocument().description());
    add("SizeSweep", SizeSweep);
    add("SvgImport", SvgImport, svgDrawing());
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const std::vector<SweepSize> sizes = sweepRange();
    std::printf("\n3840 x 2160 window, 200 lines, %zu rectangles; time per update (goal: 16 ms)\n",
                editor->evaluation().boxes().size());
    std::printf("Size sweep: 30 lines, %zu sizes from %d x %d to %d x %d, %zu findings\n", sizes.size(),
                sizes.front().width, sizes.front().height, sizes.back().width, sizes.back().height,
                sweep(sweepDocument(), editor->simulatedWindow(), sizes).findings.size());
    std::printf("  %-20s %10s %10s %12s  %s\n", "case", "wall ms", "CPU ms", "CPU / base", "base");
    for (const std::string& name : reporter.Order) {
        const std::string base = baselineOf(name);
        const double baseCpu = base.empty() ? 0.0 : reporter.Cpu[base];
        const double ratio = baseCpu > 0 ? reporter.Cpu[name] / baseCpu : 0.0;
        if (baseCpu > 0)
            std::printf("  %-20s %10.4f %10.4f %11.*fx  %s\n", name.c_str(), reporter.Wall[name],
                        reporter.Cpu[name], ratio < 0.1 ? 4 : 2, ratio, base.c_str());
        else
            std::printf("  %-20s %10.4f %10.4f %12s\n", name.c_str(), reporter.Wall[name], reporter.Cpu[name],
                        "-");
    }
    benchmark::Shutdown();
    editor.reset();
    Application().Finalize();
    return 0;
}
