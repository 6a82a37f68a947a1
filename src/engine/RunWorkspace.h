#pragma once

#include "engine/AnalysisScratch.h"
#include "engine/CriticalValues.h"
#include "engine/DataSet.h"
#include "engine/DemingScratch.h"
#include "engine/RandomGenerator.h"
#include "engine/StudyDesign.h"
#include "engine/TargetDesign.h"
#include "engine/WLSRegression.h"

#include <any>

namespace kvor {

// The records one run works on. A run owns its workspace, so two runs never share state.
// Without a capacity every per-pair record holds MaxPairsPerSet pairs; a run makes its
// workspaces empty (capacity 0) and the drawing and the fits grow them to the N they meet.
struct RunWorkspace {
    RunWorkspace() = default;
    explicit RunWorkspace(int capacity)
        : DataSet(capacity), TargetDesign(capacity), WLSScratch(capacity), Deming(capacity) {}

    StudyDesign Design;
    kvor::CriticalValues CriticalValues;
    kvor::DataSet DataSet;
    RandomGenerator Generator;
    kvor::TargetDesign TargetDesign;
    kvor::WLSScratch WLSScratch;
    DemingScratch Deming;
    // Storage of the analyses beyond the runs' fits (engine/Analysis.h), sized on first use.
    AnalysisScratch Analysis;
    // What a fit of the caller's own keeps for the set beyond its outcome; each workspace has its
    // own, so fits on several threads never share it.
    std::any FitKept;
};

} // namespace kvor
