/*
 * Runs the accuracy report from the arguments to the written files. The input is read and parsed,
 * then the figures, both pictures and, where the signs allow it, the track are made as strings;
 * only then are the files replaced and the figures printed. Each stage returns on failure with a
 * message on `err`, so the later ones can rely on a parsed file with at least one fix.
 */
#include "report/report_command.h"

#include <cstring>
#include <optional>

#include "host/file_replace.h"
#include "report/accuracy_figures.h"
#include "report/gpx_track.h"
#include "report/lla_file.h"
#include "report/lla_signs.h"
#include "report/plot_canvas.h"
#include "report/report_text.h"
#include "report/scatter_plot.h"
#include "report/series_plot.h"

namespace {

// read_problem names this limit as 1 GiB in its message; the two have to change together.
constexpr size_t kLargestFile = size_t{1} << 30;

struct ReportArgs {
  std::string file;
  std::string output_dir;
  std::string date;
  bool json = false;
};

// Returns the exit status for wrong arguments, so that callers can print and return in one
// statement.
int usage_error(std::FILE* err, const std::string& what) {
  std::fprintf(err,
               "vestor: %s\nUsage: vestor --report FILE [--output-dir DIR] [--date YYYY-MM-DD] "
               "[--json]\n",
               what.c_str());
  return 2;
}

// "--name VALUE" or "--name=VALUE"; true when args[i] is the option, with `i` on its value.
bool take_value(const std::vector<std::string>& args, size_t& i, const std::string& name,
                std::string& value, bool& missing) {
  const std::string& arg = args[i];
  if (arg.starts_with(name + "=")) {
    value = arg.substr(name.size() + 1);
    missing = value.empty();
    return true;
  }
  if (arg != name) return false;
  // `i` stays on the option when nothing follows it, so parse can name it in the message.
  missing = i + 1 >= args.size();
  if (!missing) value = args[++i];
  return true;
}

// args[0] is skipped as the program's name. An option given twice keeps its last value.
int parse(const std::vector<std::string>& args, ReportArgs& a, std::FILE* err) {
  for (size_t i = 1; i < args.size(); ++i) {
    bool missing = false;
    if (take_value(args, i, "--report", a.file, missing) ||
        take_value(args, i, "--output-dir", a.output_dir, missing) ||
        take_value(args, i, "--date", a.date, missing)) {
      if (missing) return usage_error(err, "'" + args[i] + "' needs a value");
    } else if (args[i] == "--json") {
      a.json = true;
    } else {
      return usage_error(err, "'" + args[i] + "' is not taken with --report");
    }
  }
  if (a.file.empty()) return usage_error(err, "no LLA file given");
  return 0;
}

// "/d/a.lla" gives "/d" and "/a.lla" gives "/"; a bare "a.lla" gives "", which joined turns into a
// bare name again, in the current folder.
std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Only the last extension goes: "/d/run.1.lla" gives "run.1". A dot in first place is kept, so
// ".lla" does not become an empty name.
std::string stem_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

std::string joined(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

const char* read_problem(SmallFileRead r) {
  switch (r) {
    case SmallFileRead::Missing: return "no such file";
    case SmallFileRead::NotAFile: return "not a regular file";
    case SmallFileRead::TooLarge: return "larger than 1 GiB";
    case SmallFileRead::CannotOpen: return "cannot be opened (no permission, or a recording holds it)";
    case SmallFileRead::Read: break;
  }
  return "";
}

struct Output {
  std::string path;
  std::string content;
};

}  // namespace

// The option counts at any place after the program's name, so "--json --report FILE" works. A
// "--report" without its value counts as well, and parse then prints the usage.
bool is_accuracy_report(const std::vector<std::string>& args) {
  for (size_t i = 1; i < args.size(); ++i)
    if (args[i] == "--report" || args[i].starts_with("--report=")) return true;
  return false;
}

int run_accuracy_report(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  ReportArgs a;
  // parse has already printed its message when the status is not 0.
  if (int status = parse(args, a, err); status != 0) return status;
  std::optional<long> day;
  if (!a.date.empty()) {
    day = parse_report_date(a.date);
    if (!day) return usage_error(err, "--date takes a date as YYYY-MM-DD, not '" + a.date + "'");
  }

  std::string text;
  if (SmallFileRead r = read_small_file("", a.file, kLargestFile, text); r != SmallFileRead::Read) {
    std::fprintf(err, "vestor: cannot read %s: %s\n", a.file.c_str(), read_problem(r));
    return 1;
  }
  LlaFile lla;
  if (std::string problem = read_lla_file(text, lla); !problem.empty()) {
    std::fprintf(err, "vestor: %s: %s\n", a.file.c_str(), problem.c_str());
    return 1;
  }

  // Everything is made in memory first, so that a failure leaves no file half done.
  const AccuracyFigures figures = accuracy_figures(lla.fixes);
  const std::string dir = a.output_dir.empty() ? folder_of(a.file) : a.output_dir;
  const std::string stem = stem_of(a.file);
  std::string error;
  std::vector<Output> outputs;
  // The scatter goes in first and the series second; `said` below takes their paths by index. A
  // failed scatter leaves `error` set, and the series is then not drawn.
  outputs.push_back({joined(dir, stem + "-scatter.svg"),
                     scatter_svg(lla.fixes, figures, stem + ": horizontal scatter", error)});
  if (error.empty())
    outputs.push_back({joined(dir, stem + "-series.svg"),
                       series_svg(lla.fixes, stem + ": offsets from the reference", error)});
  // Stands before the check of `error`, so that the fonts are let go of after a failed picture
  // too.
  end_drawing();
  if (!error.empty()) {
    std::fprintf(err, "vestor: cannot draw the pictures: %s\n", error.c_str());
    return 1;
  }
  ReportOutputs said{outputs[0].path, outputs[1].path, "", ""};
  // Signs that were removed or cannot be told do not fail the report: the track is left out and
  // its reason is printed with the figures.
  const LlaSigns signs = lla_signs(lla.fixes);
  if (signs == LlaSigns::Kept) {
    said.gpx = joined(dir, stem + ".gpx");
    outputs.push_back({said.gpx, gpx_track(lla.fixes, stem, day)});
  } else {
    said.gpx_missing = lla_signs_text(signs);
  }

  // When the write at index i fails, the outputs before it are removed again: if the track fails,
  // both pictures go.
  for (size_t i = 0; i < outputs.size(); ++i) {
    if (int e = replace_file("", outputs[i].path, outputs[i].content); e != 0) {
      std::fprintf(err, "vestor: cannot write %s: %s\n", outputs[i].path.c_str(),
                   std::strerror(e));
      for (size_t k = 0; k < i; ++k) std::remove(outputs[k].path.c_str());
      return 1;
    }
  }
  const std::string report =
      a.json ? report_json(a.file, figures, said) : report_text(a.file, figures, said);
  std::fputs(report.c_str(), out);
  // The figures count as printed only once they are flushed; a full disk behind `out` gives 1
  // here, while the files stay.
  return std::fflush(out) == 0 ? 0 : 1;
}
