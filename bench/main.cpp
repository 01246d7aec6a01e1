// Runs every benchmark (five repetitions each unless the command line says
// otherwise) and ends with a table of the medians, each also as a multiple of
// the floor measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const char * const FLOOR = "BM_Floor_ScanSeeGlobal";

// A median is held either to a time or to a multiple of the floor measured
// in the same run, which moves less with the machine's load.
struct Target {
    const char * name;
    double max_us;
    double max_floors;
};

const Target TARGETS[] = {
    {"BM_GlobalVisualSensor_Parse22", 0.0, 2.5},
    {"BM_TrainerAgent_Cycle/async_quiet", 3.0, 0.0},
    {"BM_TrainerAgent_Cycle/synch_quiet", 3.0, 0.0},
    {"BM_TrainerAgent_Cycle/synch_reset", 15.0, 0.0},
    {"BM_TrainerAgent_Cycle/async_trial", 15.0, 0.0},
    {"BM_TrainerAgent_Cycle/async_trial_stats", 15.0, 0.0},
};

// The most the drill statistics may add to a trainer cycle.
const double STATISTICS_MAX_US = 1.0;

// The table's order: the floor, then the road of one cycle.
const char * const ORDER[] = {
    FLOOR,
    "BM_GlobalVisualSensor_Parse22",
    "BM_GlobalVisualSensor_Parse22Exponents",
    "BM_World_Cycle22",
    "BM_TrainerAgent_Cycle/async_quiet",
    "BM_TrainerAgent_Cycle/synch_quiet",
    "BM_TrainerAgent_Cycle/synch_reset",
    "BM_TrainerAgent_Cycle/async_trial",
    "BM_TrainerAgent_Cycle/async_trial_stats",
    "BM_ServerParam_ParseNamed",
    "BM_PlayerType_ParseNamed",
};

std::size_t rankOf(const std::string & name) {
    const std::size_t n = sizeof(ORDER) / sizeof(ORDER[0]);
    return static_cast<std::size_t>(std::find(ORDER, ORDER + n, name) - ORDER);
}

const Target * targetOf(const std::string & name) {
    for (const Target & t : TARGETS) {
        if (name == t.name) return &t;
    }
    return nullptr;
}

// "<= 3 us: met", "<= 2.5 x floor: not met", or "-" without a target.
std::string verdict(const Target * target, double us, double floor) {
    if (target == nullptr) return "-";
    char text[64];
    if (target->max_floors > 0.0) {
        const bool met = floor > 0.0 && us <= target->max_floors * floor;
        std::snprintf(text, sizeof(text), "<= %.1f x floor: %s", target->max_floors,
                      met ? "met" : "not met");
    } else {
        std::snprintf(text, sizeof(text), "<= %.0f us: %s", target->max_us,
                      us <= target->max_us ? "met" : "not met");
    }
    return text;
}

// CPU time: on a machine shared with other work the wall clock also counts
// the time this thread waited for a core.
double toMicroseconds(const benchmark::BenchmarkReporter::Run & run) {
    const double t = run.GetAdjustedCPUTime();
    switch (run.time_unit) {
        case benchmark::kNanosecond:
            return t / 1000.0;
        case benchmark::kMicrosecond:
            return t;
        case benchmark::kMillisecond:
            return t * 1000.0;
        default:
            return t * 1.0e6;
    }
}

// The console output as usual, and the medians (or the single runs without
// repetitions) kept for the table.
class TableReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run> & reports) override {
        benchmark::ConsoleReporter::ReportRuns(reports);
        for (const Run & run : reports) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || (run.run_type == Run::RT_Iteration && run.repetitions <= 1)) {
                M_rows.push_back(Row{run.run_name.str(), toMicroseconds(run)});
            }
        }
    }

    void Finalize() override {
        benchmark::ConsoleReporter::Finalize();
        std::stable_sort(M_rows.begin(), M_rows.end(), [](const Row & a, const Row & b) {
            return rankOf(a.name) < rankOf(b.name);
        });
        double floor = 0.0;
        for (const Row & row : M_rows) {
            if (row.name == FLOOR) floor = row.us;
        }
        std::printf("\n%-40s %12s %10s   %s\n", "benchmark (median of CPU time)", "time [us]",
                    "x floor", "target");
        for (const Row & row : M_rows) {
            char ratio[32] = "-";
            if (floor > 0.0) std::snprintf(ratio, sizeof(ratio), "%.1f", row.us / floor);
            std::printf("%-40s %12.3f %10s   %s\n", row.name.c_str(), row.us, ratio,
                        verdict(targetOf(row.name), row.us, floor).c_str());
        }
        printStatisticsCost();
        std::fflush(stdout);
    }

  private:
    struct Row {
        std::string name;
        double us;
    };

    double timeOf(const std::string & name) const {
        for (const Row & row : M_rows) {
            if (row.name == name) return row.us;
        }
        return -1.0;
    }

    // What the drill statistics add to a cycle of the same scene.
    void printStatisticsCost() const {
        const double with = timeOf("BM_TrainerAgent_Cycle/async_trial_stats");
        const double without = timeOf("BM_TrainerAgent_Cycle/async_trial");
        if (with < 0.0 || without < 0.0) return;
        const double cost = with - without;
        std::printf("%-40s %12.3f %10s   <= %.0f us more: %s\n", "statistics on, added per cycle",
                    cost, "-", STATISTICS_MAX_US, cost <= STATISTICS_MAX_US ? "met" : "not met");
    }

    std::vector<Row> M_rows;
};

}  // namespace

int main(int argc, char ** argv) {
    // Defaults first, so that the caller's flags override them.
    std::vector<char *> args;
    args.push_back(argv[0]);
    static char S_repetitions[] = "--benchmark_repetitions=5";
    static char S_aggregates[] = "--benchmark_report_aggregates_only=true";
    // Repetitions of all benchmarks in random order: on a shared machine a
    // slow spell then spreads over all of them instead of one, and the
    // ratios to the floor hold better.
    static char S_interleaving[] = "--benchmark_enable_random_interleaving=true";
    args.push_back(S_repetitions);
    args.push_back(S_aggregates);
    args.push_back(S_interleaving);
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    int count = static_cast<int>(args.size());

    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
