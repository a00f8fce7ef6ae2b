#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

#include <QApplication>

// The main of a benchmark that shows widgets: offscreen unless the
// environment names another platform, inside one QApplication.
inline int RunOffscreenBenchmarks(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
