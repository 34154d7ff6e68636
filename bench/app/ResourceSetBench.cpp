// The resource set's share of start-up: reading the index, a translator and
// the main window's layout (with the keyboard picture) from the source tree's uires.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "app/LayoutLoader.h"
#include "app/ResourceIndex.h"
#include "app/TsTranslator.h"

namespace {

// The path is built from KEYLUME_SOURCE_DIR at compile time, so it points into the source tree
// rather than an installed copy.
const QString kResources = QStringLiteral(KEYLUME_SOURCE_DIR "/uires");

void BM_LoadResourceIndex(benchmark::State& state) {
    for (auto _ : state) {
        keylume::ResourceIndex index;
        // Each iteration loads into a fresh index, so the time includes building it from empty.
        benchmark::DoNotOptimize(index.Load(kResources));
    }
}
BENCHMARK(BM_LoadResourceIndex);

void BM_LoadChineseTranslator(benchmark::State& state) {
    // The index is loaded once, outside the loop, so only parsing the translator is timed. value()
    // throws if the index has no such entry.
    keylume::ResourceIndex index;
    index.Load(kResources);
    for (auto _ : state) {
        keylume::TsTranslator translator;
        benchmark::DoNotOptimize(
            translator.LoadFromData(index.Read(QStringLiteral("translator:lang_cn")).value()));
    }
}
BENCHMARK(BM_LoadChineseTranslator);

void BM_LoadMainLayout(benchmark::State& state) {
    // This loads the shared index from GetResourceIndex rather than a local one. Widget classes
    // are registered once, before timing starts.
    keylume::ResourceIndex& index = keylume::GetResourceIndex();
    index.Load(kResources);
    keylume::RegisterProgramWidgetClasses();
    keylume::LayoutLoader loader(index);
    for (auto _ : state) {
        // The unique_ptr deletes each window inside the loop, so its destruction is timed as well.
        std::unique_ptr<QWidget> window(loader.LoadLayout(QStringLiteral("LAYOUT:XML_MAINWND")));
        benchmark::DoNotOptimize(window.get());
    }
}
BENCHMARK(BM_LoadMainLayout)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Falls back to offscreen only when no platform is set, so the benchmark also runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
