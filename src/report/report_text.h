// The report's figures as a person reads them, and as one JSON object for scripts.
#pragma once

#include <string>

#include "report/accuracy_figures.h"

// What the report wrote beside its figures: the pictures and the track, or why no track.
struct ReportOutputs {
  std::string scatter;
  std::string series;
  std::string gpx;           // "" when none was written
  std::string gpx_missing;   // why not
};

std::string report_text(const std::string& file, const AccuracyFigures& a,
                        const ReportOutputs& outputs);
std::string report_json(const std::string& file, const AccuracyFigures& a,
                        const ReportOutputs& outputs);
