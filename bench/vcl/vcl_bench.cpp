// vcl_bench: decoding the banner with our libjpeg decoder against Qt's own JPEG reader
// (the peer), and parsing the stored layout. Prints the decode ratio at the end.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "embedded_resources.h"
#include "vcl/form_file.h"
#include "vcl/jpeg_image.h"

namespace {

void BM_DecodeBanner_Ours(benchmark::State& state) {
    const std::span<const unsigned char> banner = EmbeddedBanner();
    for (auto _ : state) benchmark::DoNotOptimize(DecodeJpeg(banner));
}
BENCHMARK(BM_DecodeBanner_Ours);

void BM_DecodeBanner_QImage(benchmark::State& state) {
    const std::span<const unsigned char> banner = EmbeddedBanner();
    for (auto _ : state)
        benchmark::DoNotOptimize(QImage::fromData(banner.data(), static_cast<int>(banner.size()), "JPG"));
}
BENCHMARK(BM_DecodeBanner_QImage);

void BM_ParseStoredLayout(benchmark::State& state) {
    std::ifstream in(VEXTAL_SOURCE_DIR "/resources/Form1.vfm");
    std::stringstream text;
    text << in.rdbuf();
    const std::string layout = text.str();
    for (auto _ : state) benchmark::DoNotOptimize(ParseFormFile(layout));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * layout.size()));
}
BENCHMARK(BM_ParseStoredLayout);

// Console output plus the CPU time of each run, for the ratio line.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) times[r.benchmark_name()] = r.GetAdjustedCPUTime();
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.times["BM_DecodeBanner_Ours"],
                 peer = reporter.times["BM_DecodeBanner_QImage"];
    if (ours > 0 && peer > 0)
        std::printf("banner decode, ours / QImage: %.2f (below 1: ours is faster)\n", ours / peer);
    benchmark::Shutdown();
    return 0;
}
