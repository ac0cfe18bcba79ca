// The editor's live update against translating alone, for a 3840 x 2160 window and a
// 200-line description (a rounded rectangle with 198 elliptic holes):
//   Translate            the language alone (what any evaluation costs)
//   Keystroke            one key event in the text pane, the evaluation it triggers and
//                        the canvas repainted (the typing pause before it is not included:
//                        it is a fixed 120 ms by design)
//   TranslateDraw/<zoom> evaluation and canvas repaint at fit, 100 % ... 3200 %
// The canvas shows a 1400 x 900 view, as on a laptop screen. Run headless:
//   QT_QPA_PLATFORM=offscreen build/bench/region_editor/region_editor_bench
// Goal: Keystroke within one frame (16 ms).
#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "description_edit.h"
#include "editor_context.h"
#include "editor_window.h"
#include "region_canvas.h"
#include "region_language.h"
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

std::unique_ptr<EditorWindow> editor;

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
    // The line that the keystrokes edit: its last number loses and regains a digit.
    editor->editor()->selectLine(100);
    editor->editor()->moveCursor(QTextCursor::EndOfLine);
    QApplication::processEvents();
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

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) {
                Wall[run.run_name.function_name] = run.GetAdjustedRealTime();
                Cpu[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
    }
    // Per iteration, in milliseconds, by benchmark name.
    std::map<std::string, double> Wall, Cpu;
};

} // namespace

int main(int argc, char** argv) {
    Application().Initialize(argc, argv);
    setUp();
    benchmark::RegisterBenchmark("Translate", Translate)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("Keystroke", Keystroke)->Unit(benchmark::kMillisecond)->UseRealTime();
    const std::pair<const char*, double> zooms[] = {{"fit", 0}, {"100", 1},   {"200", 2},  {"400", 4},
                                                    {"800", 8}, {"1600", 16}, {"3200", 32}};
    for (const auto& [name, zoom] : zooms)
        benchmark::RegisterBenchmark((std::string("TranslateDraw/") + name).c_str(), TranslateDraw, zoom)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double cpu = reporter.Cpu["Translate"];
    std::printf("\n3840 x 2160 window, 200 lines, %zu rectangles; time per update (goal: 16 ms)\n",
                editor->evaluation().boxes().size());
    std::printf("  %-20s %9s %9s %14s\n", "case", "wall ms", "CPU ms", "CPU / translate");
    for (const auto& [name, time] : reporter.Wall)
        std::printf("  %-20s %9.2f %9.2f %13.2fx\n", name.c_str(), time, reporter.Cpu[name],
                    cpu > 0 ? reporter.Cpu[name] / cpu : 0.0);
    benchmark::Shutdown();
    editor.reset();
    Application().Finalize();
    return 0;
}
