// Translating a description (parsing included) against pixman building the same region
// from its finished rectangles, which is the least any region library can do, and
// against making the same region calls directly, which shows what the language itself
// adds. Prints both ratios for each case at the end.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fixed_window_context.h"
#include "region_language.h"

namespace {

// A window with a one-pixel border around its client area.
class BenchContext : public FixedWindowContext {
public:
    BenchContext(int32_t width, int32_t height)
        : FixedWindowContext({0, 0, width, height, 1, 1, width - 2, height - 2, false}, 19, 15) {}
};

struct Case {
    std::string Name;
    std::string Description;
    int32_t Width, Height;
    std::function<HRGN(int32_t, int32_t)> Direct; // the same region by direct calls
};

void Translate(benchmark::State& state, const Case& c) {
    BenchContext context(c.Width, c.Height);
    for (auto _ : state) {
        HRGN region = RegionLanguage(context).Translate(c.Description);
        benchmark::DoNotOptimize(region);
        DeleteObject(region);
    }
}

void Pixman(benchmark::State& state, const Case& c) {
    BenchContext context(c.Width, c.Height);
    HRGN region = RegionLanguage(context).Translate(c.Description);
    std::vector<pixman_box32_t> boxes;
    for (const RECT& r : GetRegionRects(region)) boxes.push_back({r.left, r.top, r.right, r.bottom});
    DeleteObject(region);
    state.counters["rects"] = static_cast<double>(boxes.size());
    for (auto _ : state) {
        pixman_region32_t built;
        pixman_region32_init_rects(&built, boxes.data(), static_cast<int>(boxes.size()));
        benchmark::DoNotOptimize(built);
        pixman_region32_fini(&built);
    }
}

void Direct(benchmark::State& state, const Case& c) {
    for (auto _ : state) {
        HRGN region = c.Direct(c.Width, c.Height);
        benchmark::DoNotOptimize(region);
        DeleteObject(region);
    }
}

HRGN RoundRect(int32_t width, int32_t height) { return CreateRoundRectRgn(0, 0, width, height, 5, 5); }

HRGN OperationsAndBlock(int32_t width, int32_t height) {
    HRGN result = CreateRectRgn(0, 0, width, height);
    HRGN block = CreateEllipticRgn(10, 10, 50, 50);
    HRGN second = CreateEllipticRgn(30, 10, 70, 50);
    CombineRgn(block, block, second, RGN_XOR);
    DeleteObject(second);
    CombineRgn(result, result, block, RGN_DIFF);
    DeleteObject(block);
    return result;
}

// Keeps each run's time per iteration for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) Times[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }
    std::map<std::string, double> Times;
};

} // namespace

int main(int argc, char** argv) {
    const std::string example2 = "R0,0,W,H\r\nD\r\n{\r\nE10,10,50,50\r\nX\r\nE30,10,70,50\r\n}";
    const std::vector<Case> cases = {
        {"RoundRect360x119", "U0,0,W,H,5,5", 360, 119, RoundRect},
        {"RoundRect1920x1080", "U0,0,W,H,5,5", 1920, 1080, RoundRect},
        {"RoundRect3840x2160", "U0,0,W,H,5,5", 3840, 2160, RoundRect},
        {"OperationsAndBlock360x119", example2, 360, 119, OperationsAndBlock},
    };
    for (const Case& c : cases) {
        benchmark::RegisterBenchmark(("Translate/" + c.Name).c_str(), Translate, c);
        benchmark::RegisterBenchmark(("Pixman/" + c.Name).c_str(), Pixman, c);
        benchmark::RegisterBenchmark(("Direct/" + c.Name).c_str(), Direct, c);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // CPU time: the machine may be shared, and wall time then measures the neighbours.
    auto ratio = [&](const std::string& ours, const std::string& peer) {
        const auto a = reporter.Times.find(ours);
        const auto b = reporter.Times.find(peer);
        return a == reporter.Times.end() || b == reporter.Times.end() || b->second <= 0
                   ? 0.0
                   : a->second / b->second;
    };
    std::printf("\nCPU time per region, translation divided by peer (goal vs pixman: <= 2.0)\n");
    std::printf("  %-28s %10s %14s\n", "case", "/ pixman", "/ direct calls");
    for (const Case& c : cases)
        std::printf("  %-28s %9.2fx %13.2fx\n", c.Name.c_str(),
                    ratio("Translate/" + c.Name, "Pixman/" + c.Name),
                    ratio("Translate/" + c.Name, "Direct/" + c.Name));
    benchmark::Shutdown();
    return 0;
}
