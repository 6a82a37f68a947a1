#pragma once

#include "visualise/DetailsReport.h"

// A visualisation run of 250 sets with every bias class present, as the details report gets it.
inline kvor::DetailsSummary SampleDetailsSummary(bool intervals, bool region) {
    kvor::DetailsSummary s;
    s.Regression = kvor::RegressionType::OLS;
    s.DataSource = kvor::DataSource::Generate;
    s.IdealSlope = 1;
    s.ActualSlope = 1.02;
    s.VisSets = 250;
    s.VisN = 30;
    s.IntervalsSection = intervals;
    s.RegionSection = region;
    s.Proportional = 30;
    s.Constant = 20;
    s.Both = 10;
    s.RegionNotDetected = 100;
    s.RegionDetected = 150;
    return s;
}
