/*
 * Builds the report as text for a person and as one JSON object, both from the same figures and
 * output paths. Fixed-size pieces go through line(), and paths and reasons are appended as
 * strings, since their length has no bound. Nothing is printed here; the caller gets the whole
 * text.
 */
#include "report/report_text.h"

#include <cstdio>

namespace {

// Cuts its result at 255 characters, so pass it numbers and short fixed names, not paths. The
// format is not checked against the values when compiling: their types have to match by hand.
std::string line(const char* format, auto... values) {
  char text[256];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

std::string json_string(const std::string& s) {
  std::string out = "\"";
  for (char ch : s) {
    // Where char is signed, such a byte would be negative and be taken for a control character
    // without this cast.
    const auto u = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (u < 0x20) {
      out += line("\\u%04x", u);
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

// Ends with a comma, so another member has to follow it in the object.
std::string json_axis(const char* name, const AxisFigures& axis) {
  return line("  \"%s\": {\"mean_m\": %.6f, \"deviation_m\": %.6f},\n", name, axis.mean,
              axis.deviation);
}

}  // namespace

std::string report_text(const std::string& file, const AccuracyFigures& a,
                        const ReportOutputs& outputs) {
  std::string out = file + ": " + std::to_string(a.fixes) + (a.fixes == 1 ? " fix" : " fixes");
  out += line(" over %.3f s (time %.3f to %.3f)\n", a.span, a.first_time, a.last_time);
  out += "offsets from the reference     mean    std dev (m)\n";
  out += line("  north                  %10.3f %10.3f\n", a.north.mean, a.north.deviation);
  out += line("  east                   %10.3f %10.3f\n", a.east.mean, a.east.deviation);
  out += line("  up                     %10.3f %10.3f\n", a.up.mean, a.up.deviation);
  out += line("horizontal: CEP50 %.3f m, CEP95 %.3f m, 2DRMS %.3f m\n", a.cep50, a.cep95,
              a.drms2);
  out += line("vertical: 95 %% within %.3f m\n", a.vertical95);
  out += line("largest horizontal error: %.3f m at time %.3f (line %d)\n", a.largest,
              a.largest_time, a.largest_line);
  // Joins the names as "a and b" without a track, and as "a, b and c" with one.
  out += "wrote " + outputs.scatter + (outputs.gpx.empty() ? " and " : ", ") + outputs.series;
  out += outputs.gpx.empty() ? "\n" : " and " + outputs.gpx + "\n";
  if (!outputs.gpx_missing.empty()) out += "no GPX track: " + outputs.gpx_missing + "\n";
  return out;
}

std::string report_json(const std::string& file, const AccuracyFigures& a,
                        const ReportOutputs& outputs) {
  std::string out = "{\n  \"file\": " + json_string(file) + ",\n";
  out += line("  \"fixes\": %ld,\n", a.fixes);
  out += line("  \"first_time\": %.3f,\n  \"last_time\": %.3f,\n  \"span_s\": %.3f,\n",
              a.first_time, a.last_time, a.span);
  out += json_axis("north", a.north) + json_axis("east", a.east) + json_axis("up", a.up);
  out += line("  \"cep50_m\": %.6f,\n  \"cep95_m\": %.6f,\n  \"drms2_m\": %.6f,\n", a.cep50,
              a.cep95, a.drms2);
  out += line("  \"vertical95_m\": %.6f,\n", a.vertical95);
  out += line("  \"largest_m\": %.6f,\n  \"largest_time\": %.3f,\n  \"largest_line\": %d,\n",
              a.largest, a.largest_time, a.largest_line);
  out += "  \"scatter\": " + json_string(outputs.scatter) + ",\n";
  out += "  \"series\": " + json_string(outputs.series) + ",\n";
  // "gpx" is there in both cases, null without a track. It carries no comma of its own:
  // "gpx_missing" brings one, so none is left before the closing brace.
  out += "  \"gpx\": " + (outputs.gpx.empty() ? std::string("null") : json_string(outputs.gpx));
  if (!outputs.gpx_missing.empty()) out += ",\n  \"gpx_missing\": " + json_string(outputs.gpx_missing);
  return out + "\n}\n";
}
