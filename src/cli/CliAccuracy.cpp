#include "cli/CliCommands.h"

#include "cli/CliOptions.h"
#include "cli/CliRun.h"
#include "cli/CliSteps.h"
#include "cli/JsonText.h"
#include "engine/DataSet.h"
#include "engine/OperatingSystem.h"
#include "engine/RegressionOutcome.h"
#include "engine/RunResults.h"
#include "studies/AccuracyRun.h"
#include "studies/FailedSetExport.h"
#include "studies/OutputFile.h"

#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace kvor::cli {

namespace {

constexpr char DecimalSeparator = '.';

const char* const EnclosureNames[6] = {"slope95",     "slope99",  "intercept95",
                                       "intercept99", "region95", "region99"};

std::string EstimateJson(const EstimateSummary& e) {
    return "{\"mean\":" + JsonNumber(e.Mean) + ",\"sd\":" + JsonNumber(e.SD) +
           ",\"z\":" + (e.HasZ ? JsonNumber(e.Z) : "null") +
           ",\"p\":" + (e.HasZ ? JsonNumber(e.P) : "null") + "}";
}

std::string ResultsJson(const StudyDesign& design, std::uint32_t seed, const AccuracyResults& r) {
    std::string json =
        "{\"study\":\"accuracy\",\"n\":" + std::to_string(design.N) +
        ",\"sets\":" + std::to_string(design.SetsPerRun) + ",\"seed\":" + std::to_string(seed) +
        ",\"valid_count\":" + std::to_string(r.ValidCount) + ",\"slope\":" + EstimateJson(r.Slope) +
        ",\"intercept\":" + EstimateJson(r.Intercept) + ",\"enclosure\":{";
    for (int i = 0; i < 6; ++i) {
        const std::string share =
            r.ValidCount == 0 ? "null" : JsonNumber(100.0 * r.Enclosed[i] / r.ValidCount);
        json += std::string(i ? ",\"" : "\"") + EnclosureNames[i] + "\":" + share;
    }
    json += "},\"panels\":{";
    bool first = true;
    for (const auto& [name, text] : r.Panels.Named()) {
        json += std::string(first ? "" : ",") + JsonString(name) + ":" + JsonString(text);
        first = false;
    }
    return json + "}}";
}

// Dump files, opened only once the design has passed its checks.
struct Dumps {
    std::optional<OutputFile> Sets;
    std::optional<OutputFile> Fits;
};

void WriteSet(OutputFile& out, int set, const DataSet& data) {
    const std::string prefix = std::to_string(set) + '\t';
    std::string line;
    for (int i = 0; i < data.N; ++i) {
        line.assign(prefix);
        line += std::to_string(i + 1);
        line += '\t';
        line += DumpNumber(data.X[i]);
        line += '\t';
        line += DumpNumber(data.Y[i]);
        line += '\n';
        out.Write(line);
    }
}

void WriteFit(OutputFile& out, int set, const RegressionOutcome& fit) {
    std::string line = std::to_string(set);
    for (const double value : {fit.Slope, fit.Intercept, fit.SESlope, fit.SEIntercept}) {
        line += '\t';
        line += DumpNumber(value);
    }
    for (const int value :
         {static_cast<int>(fit.Valid), static_cast<int>(fit.FailCode),
          static_cast<int>(fit.In95SlopeCI), static_cast<int>(fit.In99SlopeCI),
          static_cast<int>(fit.In95InterceptCI), static_cast<int>(fit.In99InterceptCI),
          static_cast<int>(fit.In95CR), static_cast<int>(fit.In99CR)}) {
        line += '\t';
        line += std::to_string(value);
    }
    line += '\n';
    out.Write(line);
}

std::optional<int> OpenDumps(const CliOptions& options, Dumps& dumps, CliStreams& streams) {
    if (options.DumpSets) {
        dumps.Sets.emplace(PathFromUtf8(*options.DumpSets));
        dumps.Sets->Write("set\ti\tx\ty\n");
    }
    if (options.DumpFits) {
        dumps.Fits.emplace(PathFromUtf8(*options.DumpFits));
        dumps.Fits->Write("set\tslope\tintercept\tse_slope\tse_intercept\tvalid\tfail_code\t"
                          "in95_slope\tin99_slope\tin95_intercept\tin99_intercept\tin95_region\t"
                          "in99_region\n");
    }
    for (const auto* dump : {&dumps.Sets, &dumps.Fits}) {
        if (*dump && !(*dump)->Good()) {
            streams.Err << "kvor-cli: " << (*dump)->Error() << '\n';
            return ExitUsage;
        }
    }
    return std::nullopt;
}

// Puts the dumps in place; false, with the reasons on stderr, when one could not be written.
bool CommitDumps(Dumps& dumps, CliStreams& streams) {
    bool ok = true;
    for (auto* dump : {&dumps.Sets, &dumps.Fits}) {
        if (!*dump) {
            continue;
        }
        const FileWriteResult written = (*dump)->Commit();
        if (!written.Ok) {
            streams.Err << "kvor-cli: " << written.Error << '\n';
            ok = false;
        }
    }
    return ok;
}

int ReportFailure(const CliOptions& options, const FailedSet& failed, CliStreams& streams) {
    std::optional<std::string> pairsFile;
    if (options.ExportFailed) {
        const FileWriteResult written =
            ExportFailedSet(PathFromUtf8(*options.ExportFailed), failed, DecimalSeparator);
        if (written.Ok) {
            pairsFile = options.ExportFailed;
        } else {
            streams.Err << "kvor-cli: " << FailedSetExportError << " (" << written.Error << ")\n";
        }
    }
    PrintFailedSet(options, "accuracy", failed, pairsFile, streams);
    return ExitSetFailed;
}

} // namespace

int RunAccuracy(const CliOptions& options, CliStreams& streams) {
    if (const auto refused = RefuseOutputs(options, streams)) {
        return *refused;
    }
    CliPool pool;
    if (const auto refused = LoadImport(options, StudyTab::Accuracy, streams, pool)) {
        return *refused;
    }
    if (const auto refused = RefuseSampling(options, StudyTab::Accuracy, pool, streams)) {
        return *refused;
    }
    if (const auto refused = RefuseDesign(options, StudyTab::Accuracy, pool, streams)) {
        return *refused;
    }
    Dumps dumps;
    if (const auto failed = OpenDumps(options, dumps, streams)) {
        return *failed;
    }

    ProgressLine progress(streams, "data set");
    AccuracyRunControl control;
    control.SeedOverride = options.Seed;
    control.Threads = options.Threads;
    control.DecimalSeparator = DecimalSeparator;
    control.Progress = [&progress](int set) { progress.Show(set); };
    if (dumps.Sets || dumps.Fits) {
        control.SetFitted = [&dumps](int set, const DataSet& data, const RegressionOutcome& fit) {
            if (dumps.Sets) {
                WriteSet(*dumps.Sets, set, data);
            }
            if (dumps.Fits) {
                WriteFit(*dumps.Fits, set, fit);
            }
        };
    }
    auto runResults = std::make_unique<RunResults>();
    const AccuracyRunOutcome outcome =
        ACalculations(options.Design, pool.ForRun(), *runResults, control);
    const bool dumped = CommitDumps(dumps, streams);
    if (outcome.End == RunEnd::Failed) {
        return ReportFailure(options, *outcome.Failure, streams);
    }
    const AccuracyResults& results = *outcome.Results;
    if (options.Json) {
        streams.Out << ResultsJson(options.Design, outcome.Seed, results) << '\n';
    } else {
        for (const auto& [name, text] : results.Panels.Named()) {
            streams.Out << name << ": " << text << '\n';
        }
    }
    if (options.Plot) {
        if (!streams.WritePlot) {
            streams.Err << "kvor-cli: this build draws no pictures\n";
            return ExitUsage;
        }
        const std::string error = streams.WritePlot(
            {*runResults, options.Design, *options.Plot == PlotKind::ParameterSpace,
             results.LinesZeroOrigin, *options.PlotOut, options.PlotFormat});
        if (!error.empty()) {
            streams.Err << "kvor-cli: " << error << '\n';
            return ExitUsage;
        }
    }
    return dumped ? ExitOk : ExitUsage;
}

} // namespace kvor::cli
