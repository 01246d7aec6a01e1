// The adaptive estimator runs once per trial, between shots: its cost per
// trial is what a long adaptive run adds to the drill.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "vesk/trial/psi_estimator.h"

namespace {

const double SPEED_MIN = 2.0;
const double SPEED_MAX = 3.0;

// The choice with every grid point still in play: the most it costs.
void BM_PsiEstimator_NextStimulusPrior(benchmark::State & state) {
    const vesk::PsiEstimator psi(SPEED_MIN, SPEED_MAX);
    for (auto _ : state) {
        benchmark::DoNotOptimize(psi.nextStimulus());
    }
}
BENCHMARK(BM_PsiEstimator_NextStimulusPrior);

// One trial after twenty: fold the outcome in, choose the next stimulus. The
// alternating outcomes at a fixed stimulus keep the posterior from collapsing.
void BM_PsiEstimator_TrialMidRun(benchmark::State & state) {
    vesk::PsiEstimator psi(SPEED_MIN, SPEED_MAX);
    for (int t = 0; t < 20; ++t) {
        psi.update(2.4 + 0.01 * (t % 5), t % 2 == 0);
    }
    std::uint64_t n = 0;
    for (auto _ : state) {
        psi.update(2.45, (n++ % 2) == 0);
        benchmark::DoNotOptimize(psi.nextStimulus());
    }
}
BENCHMARK(BM_PsiEstimator_TrialMidRun);

// A whole run of 60 trials against a step at 2.5, construction included.
void BM_PsiEstimator_Run60(benchmark::State & state) {
    for (auto _ : state) {
        vesk::PsiEstimator psi(SPEED_MIN, SPEED_MAX);
        for (int t = 0; t < 60; ++t) {
            const double speed = psi.nextStimulus();
            psi.update(speed, speed < 2.5);
        }
        benchmark::DoNotOptimize(psi.thresholdEstimate());
    }
}
BENCHMARK(BM_PsiEstimator_Run60)->Unit(benchmark::kMillisecond);

}  // namespace
