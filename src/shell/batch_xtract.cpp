#include "shell/batch_xtract.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "config/nmea_reading.h"
#include "config/settings_files.h"
#include "console/written_files.h"
#include "counters/counter_lists.h"
#include "files/rinex_extraction.h"
#include "files/svd_extraction.h"
#include "host/headless_host.h"
#include "shell/command_line.h"
#include "shell/main_loop.h"
#include "shell/playback_commands.h"
#include "shell/xtract.h"
#include "vestor.h"

namespace {

constexpr const char* kOption = "--xtract=";
constexpr double kProgressSeconds = 0.25;
constexpr double kFlushSeconds = 0.05;

struct BatchArgs {
  std::vector<std::string> types;
  std::string file;
  std::vector<std::string> protocol_args{"vestor"};  // the -C options, as the command line has them
  std::vector<std::string> reading_args{"vestor"};   // --nmea-relaxed, for this extraction only
};

int usage_error(const std::string& what) {
  std::fprintf(stderr, "vestor: %s\nUsage: vestor --xtract=TYPE[,TYPE...] FILE [-C...] [--nmea-relaxed[=off]]\n",
               what.c_str());
  return 2;
}

// Returns 0, or the exit status of a usage error.
int parse(const std::vector<std::string>& args, BatchArgs& out) {
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.rfind(kOption, 0) == 0) {
      std::string list = arg.substr(std::strlen(kOption));
      size_t start = 0;
      for (;;) {
        size_t comma = list.find(',', start);
        std::string type = list.substr(start, comma == std::string::npos ? comma : comma - start);
        for (char& c : type) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (!is_xtract_line_type(type))
          return usage_error("unknown line type '" + type + "' (LLA, PV, COV, RNG, SVD or RINEX)");
        out.types.push_back(type);
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    } else if (arg.size() >= 2 && arg[0] == '-' && (arg[1] == 'C' || arg[1] == 'c')) {
      out.protocol_args.push_back(arg);
    } else if (NmeaReadingOption c = check_nmea_reading_option(arg); c != NmeaReadingOption::NotOurs) {
      if (c == NmeaReadingOption::Bad) return usage_error("'" + arg + "': on or off after '='");
      out.reading_args.push_back(arg);
    } else if (!arg.empty() && arg[0] != '-' && out.file.empty()) {
      out.file = arg;
    } else {
      return usage_error("'" + arg + "' is not taken with --xtract");
    }
  }
  if (out.file.empty()) return usage_error("no capture file given");
  return 0;
}

class Progress {
 public:
  Progress(const std::string& file, long size)
      : shown_(standard_error_is_terminal()), file_(file), size_(size) {}
  // Shown a few times a second, and with `done` once a file is complete.
  void show(double now, const std::string& name, int64_t position, bool done = false) {
    if (!shown_) return;
    if (!done && now - last_ < kProgressSeconds) return;
    last_ = now;
    int percent = done || size_ <= 0 ? 100 : static_cast<int>(position * 100 / size_);
    std::string line = "vestor: " + name + " from " + file_ + " " + std::to_string(percent) + " %";
    size_t length = line.size();
    if (line.size() < shown_length_) line.resize(shown_length_, ' ');  // over a longer line
    shown_length_ = length;
    std::fprintf(stderr, "\r%s", line.c_str());
  }
  // Ends the line shown, if any, so that what is said next stands on a line of its own.
  void done() {
    if (shown_ && shown_length_ > 0) std::fputs("\n", stderr);
    shown_length_ = 0;
  }

 private:
  bool shown_;
  std::string file_;
  long size_;
  double last_ = -1.0;
  size_t shown_length_ = 0;
};

// What the lines of a type are made from in one protocol: the messages (TALVEX or KORVANE
// numbers) or sentence labels whose counters show that the capture held any, and how they are
// named when it held none. No row: the protocol writes no line of that type.
struct LineSource {
  const char* type;
  ProtocolMode protocol;
  std::array<int, 2> numbers;         // 0: unused
  std::array<const char*, 3> labels;  // nullptr: unused
  const char* named;
};

constexpr LineSource kLineSources[] = {
    {"LLA", TalvexBinary, {1000, 0}, {}, "message 1000"},
    {"PV", TalvexBinary, {1001, 0}, {}, "message 1001"},
    {"COV", TalvexBinary, {1000, 1001}, {}, "message 1000 or 1001"},
    {"RNG", TalvexBinary, {1102, 0}, {}, "message 1102"},
    {"SVD", TalvexBinary, {1102, 0}, {}, "message 1102"},
    {"LLA", KorvaneBinary, {103, 153}, {}, "message 103 or 153"},
    {"LLA", TalvexNmea, {}, {"GGA", "GLL", "RMC"}, "GGA, GLL or RMC sentence"},
    {"LLA", KorvaneNmea, {}, {"GGA", "GLL", "RMC"}, "GGA, GLL or RMC sentence"},
};

// Says on standard error why the file of `type` holds no line, when the capture held none of
// the messages it is made from or the protocol makes no such lines.
void say_when_nothing_came(Vestor& v, const std::string& type, const std::string& file) {
  const ProtocolMode protocol = v.shell.protocol;
  for (const LineSource& row : kLineSources) {
    if (type != row.type || protocol != row.protocol) continue;
    uint32_t seen = 0;
    for (int n : row.numbers) {
      if (n == 0) continue;
      const uint32_t* c = protocol == KorvaneBinary ? korvane_counter(v.display, n)
                                                    : talvex_counter(v.display, n);
      if (c != nullptr) seen |= *c;
    }
    for (const char* label : row.labels) {
      if (label == nullptr) continue;
      if (const uint32_t* c = nmea_counter(v.display, label); c != nullptr) seen |= *c;
    }
    if (seen == 0)
      std::fprintf(stderr, "vestor: %s.TXT: no %s in %s\n", type.c_str(), row.named, file.c_str());
    return;
  }
  std::fprintf(stderr, "vestor: %s.TXT: this protocol writes no %s line (-C chooses another)\n",
               type.c_str(), type.c_str());
}

// One line type: a program as it starts, the file played as R and X would, to its end.
int extract_one(const BatchArgs& a, const std::string& type, Progress& progress) {
  TextScreen screen;
  NoKeyboard keys;
  NoWaitClock clock;
  NoSerial serial;
  NoDisplay display;
  Host host{screen, keys, clock, serial, display, ""};
  auto v = std::make_unique<Vestor>(host);
  begin_settings_session(*v);  // beside a running VESTOR, the settings are only read
  load_main_settings(*v);
  read_device_mapping(*v);  // the NMEA reading "vestor.ini" keeps
  apply_nmea_reading_option(*v, a.reading_args);
  if (!apply_command_line(*v, a.protocol_args)) {
    std::fputs(v->shell.console_text.c_str(), stderr);
    return 1;
  }
  ShellState& s = v->shell;
  s.playback_file_name = a.file;
  if (!open_playback(*v)) {
    progress.done();
    std::fprintf(stderr, "vestor: cannot read %s\n", a.file.c_str());
    return 1;
  }
  // As `-D` does: message 1102 is handled (its page and its "RNG" and "SVD" lines) instead of
  // being told off.
  s.page_1102_enabled = true;
  s.message_id = type;
  const bool rinex = type == kRinexMessageId;
  s.extraction_file_name = rinex ? kRinexObservationFile : type + ".TXT";
  // "SVD" as the dialog answered with ALL and no fast extract: every report, every message.
  if (type == "SVD") {
    if (const char* failed = start_svd_extraction(*v, {true, true, true}); failed != nullptr) {
      progress.done();
      std::fprintf(stderr, "vestor: cannot create %s: %s\n", failed, std::strerror(errno));
      end_playback(*v);
      return 1;
    }
  }
  if (!open_extraction(*v)) {
    progress.done();
    std::fprintf(stderr, "vestor: cannot create %s: %s\n", s.extraction_file_name.c_str(),
                 std::strerror(errno));
    end_playback(*v);
    return 1;
  }
  s.inter_message_delay = 0.0f;
  s.gps_open_request = false;  // no ports without a terminal
  s.rtcm_open_request = false;
  s.step_mode = false;
  s.pause = false;
  s.screen_never_seen = true;  // no terminal: the pages are never painted
  // The extraction file is handed to the system on the beat an interactive program presents
  // its screen on, so a batch run that is killed loses as little as the program would.
  double last_flush = clock.wall_seconds();
  while (s.playback) {
    main_loop_pass(*v);
    if (s.extraction_error != 0) {  // the file was ended: nothing more would reach it
      end_playback(*v);
      break;
    }
    const double now = clock.wall_seconds();
    progress.show(now, s.extraction_file_name, s.playback_position);
    if (now - last_flush >= kFlushSeconds) {
      flush_written_files(*v);
      last_flush = now;
    }
  }
  if (s.extraction_error == 0)
    progress.show(clock.wall_seconds(), s.extraction_file_name, s.playback_position, true);
  progress.done();
  // A RINEX extraction without a measurement fails below, with its own words.
  if (!rinex) say_when_nothing_came(*v, type, a.file);
  // Said once, with the first type: every type reads the same file.
  if (s.playback_cut_at >= 0 && type == a.types.front())
    std::fprintf(stderr, "vestor: %s ends inside a %s at byte %lld\n", a.file.c_str(),
                 is_binary_protocol(s.protocol) ? "frame" : "sentence",
                 static_cast<long long>(s.playback_cut_at));
  // A file the disk did not take whole is not a success: the interactive program says so on
  // its prompt line, and the batch says so and fails.
  if (const int err = s.extraction_error; err != 0) {
    progress.done();
    std::fprintf(stderr, "vestor: cannot write %s: %s\n", s.extraction_file_name.c_str(),
                 err == ENOENT ? "the file was removed from its folder" : std::strerror(err));
    return 1;
  }
  if (rinex && v->rinex.epochs == 0) {
    progress.done();
    std::fprintf(stderr, "vestor: %s holds no message 1102 with a tracking channel: no RINEX "
                 "observations\n", a.file.c_str());
    return 1;
  }
  // The prompt line that says so on the screen is not seen here: a log the protocol does not
  // frame (an NMEA log whose lines end in LF alone, most often) is said on standard error.
  if (s.overflow_count > 0) {
    progress.done();
    const bool nmea = s.protocol == TalvexNmea || s.protocol == KorvaneNmea;
    std::fprintf(stderr, "vestor: %s: message buffer overflows: %ld; check the message protocol%s\n",
                 a.file.c_str(), static_cast<long>(s.overflow_count),
                 nmea && !v->nmea.relaxed ? ", or read a log whose lines end in LF alone with "
                                            "--nmea-relaxed" : "");
  }
  return 0;
}

}  // namespace

bool is_batch_extraction(const std::vector<std::string>& args) {
  for (size_t i = 1; i < args.size(); ++i)
    if (args[i].rfind(kOption, 0) == 0) return true;
  return false;
}

int run_batch_extraction(const std::vector<std::string>& args) {
  BatchArgs a;
  if (int status = parse(args, a); status != 0) return status;
  // A folder opens for reading and reads nothing: it would pass for an empty capture.
  std::error_code ec;
  if (const auto st = std::filesystem::status(a.file, ec);
      !ec && st.type() != std::filesystem::file_type::regular) {
    std::fprintf(stderr, "vestor: cannot read %s: %s\n", a.file.c_str(),
                 st.type() == std::filesystem::file_type::directory ? "it is a folder"
                                                                    : "it is not a regular file");
    return 1;
  }
  std::FILE* f = std::fopen(a.file.c_str(), "rb");
  if (f == nullptr) {
    std::fprintf(stderr, "vestor: cannot read %s: %s\n", a.file.c_str(), std::strerror(errno));
    return 1;
  }
  long size = std::fseek(f, 0, SEEK_END) == 0 ? std::ftell(f) : -1;
  std::fclose(f);
  Progress progress(a.file, size);
  for (const std::string& type : a.types) {
    int status = extract_one(a, type, progress);
    if (status != 0) {
      progress.done();
      return status;
    }
  }
  progress.done();
  return 0;
}
