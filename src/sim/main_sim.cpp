// vestor-sim: the receiver simulator as a program. It plays a receiver on a new
// pseudo-terminal (printing the path to open), on a serial device, or on standard output;
// with --seconds it ends after that much simulated time, and on standard output or a file it
// then produces the whole capture at once, as fast as it can.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "host/pty.h"
#include "sim/reference_station.h"
#include "sim/capture_generation.h"
#include "sim/receiver_sim.h"
#include "sim/sim_pump.h"

namespace {

// The text --help prints on standard output. The options and ranges it names are enforced in
// parse_args, so a change in one place needs the same change in the other.
const char kUsage[] =
    "Usage: vestor-sim [WHERE] [OPTIONS]\n"
    "Plays a GPS receiver for VESTOR when no receiver is at hand.\n"
    "\n"
    "Where the receiver speaks (standard output when none is given):\n"
    "  --pty               on a new pseudo-terminal; its path is printed on the first line\n"
    "  --device PATH       on a serial device (raw, 8N1 at --baud)\n"
    "  --output FILE       into a file\n"
    "\n"
    "Options:\n"
    "  --seconds N         stop after N simulated seconds; on standard output or a file the\n"
    "                      capture is written at once, as fast as possible\n"
    "  --family NAME       talvex (default) or korvane\n"
    "  --format NAME       binary (default) or nmea\n"
    "  --seed N            the sky, the track and the noise (default 1)\n"
    "  --speed X           simulated seconds per real second (default 1)\n"
    "  --start UNIX        UTC time of power-on in seconds since 1970 (default: now, or\n"
    "                      2024-03-01 12:00:00 for a capture, so captures repeat exactly)\n"
    "  --dgps              differential corrections present from the start\n"
    "  --log N[,N...]      also log these TALVEX messages every second from each start, as\n"
    "                      if their log requests had been received (1102: the measurements\n"
    "                      and the navigation message words)\n"
    "  --no-noise          no noise on the measurements of 1102\n"
    "  --truth FILE        with --seconds on standard output or a file: the vehicle's true\n"
    "                      position at every second to FILE (GPS week, second of week,\n"
    "                      latitude, longitude, height above the ellipsoid)\n"
    "  --reference         play the reference station instead: RTCM SC-104 version 2\n"
    "                      type 1 corrections for the same sky, one message a second\n"
    "  --lose-fix N        lose every satellite N seconds after each start, until restarted\n"
    "  --flash-resend K    in a flash upload, ask once for block K again after taking it\n"
    "  --flash-abandon K   in a flash upload, stop answering after taking block K\n"
    "  --baud N            line rate for --device (default 9600)\n"
    "  --help              this text\n"
    "  --version           the version\n"
    "\n"
    "The receiver answers command frames with acknowledgements, queries with the message\n"
    "asked for, log requests by starting or stopping that message, settings commands with\n"
    "their echo and a new 1012, and 1303 by restarting: hot (4-6 s to a fix), warm with\n"
    "bits 0-2 of word 7 (27-33 s), cold with bit 15 or 1304 (30-45 s), each spread by the\n"
    "seed and shortened by --speed. It answers the almanac (1040) and\n"
    "frequency-standard (1110, 1160) queries, takes 1240, 1310 and 1360, and after an init\n"
    "block plays the flash loader, asking for each block with message 1180.\n"
    "As a KORVANE receiver it acknowledges commands 201-213 and 217, answers the ephemeris,\n"
    "iono/UTC, almanac and built-in test requests, and restarts on a reset (201; hot) or a\n"
    "cold start (201 with 0x0040). $PTQXINIT,A restarts it hot.\n"
    "In NMEA it sends GGA, GSA, GSV, RMC, VTG and ZDA each second (TALVEX: also PTQXZCH and\n"
    "PTQXDGP; KORVANE: also GLL), answers $IIGPQ queries and the $PTQXILOG and $PTQXLOG log\n"
    "controls; message 1331 switches a TALVEX receiver to NMEA and $PTQXIPRO,0,XBIN back.\n"
    "Ctrl+C, SIGTERM or SIGHUP end it.\n";

struct Args {
  enum class Where { Stdout, Pty, Device, File } where = Where::Stdout;
  std::string path;
  // Negative means no end was asked for; zero is a valid length, so tests for a given length use
  // >= 0.
  double seconds = -1.0;
  // Tells main whether the start time in sim came from the user. Without it a live run takes the
  // present time, while a capture keeps the default in SimOptions.
  bool start_given = false;
  uint32_t baud = 9600;
  bool reference = false;
  std::string truth_path;
  SimOptions sim;
};

// Returns the exit status as well as printing, so that parse_args and main can both end with
// "return fail(...)". It writes to standard error because standard output may be carrying the
// receiver's bytes.
int fail(const std::string& text) {
  std::fprintf(stderr, "vestor-sim: %s\n", text.c_str());
  std::fputs("Try 'vestor-sim --help'.\n", stderr);
  return 2;
}

// Accepts the text only when all of it is one finite number: "12x" leaves an unread x, an empty
// text converts nothing, and "inf" converts but is not finite. errno is cleared first because
// strtod sets it on a range error but leaves it alone on success.
bool parse_number(const char* text, double& out) {
  char* end = nullptr;
  errno = 0;
  out = std::strtod(text, &end);
  return errno == 0 && end != text && *end == '\0' && std::isfinite(out);
}

// "1102" or "1102,1108": messages the receiver can log.
bool parse_log_list(const std::string& text, std::vector<uint16_t>& out) {
  size_t from = 0;
  // The comparison is <= so that an empty last item is still looked at: "1102," gives "1102" and
  // then "", which parse_number refuses. An empty list is refused the same way.
  while (from <= text.size()) {
    size_t comma = text.find(',', from);
    if (comma == std::string::npos) comma = text.size();
    double d = 0.0;
    const std::string item = text.substr(from, comma - from);
    // The range and whole-number tests come before the cast to 16 bits, because converting a
    // double outside the target's range is undefined in C++. Numbers already appended stay in out
    // after a refusal, which is harmless to a caller that ends the program.
    if (!parse_number(item.c_str(), d) || d < 0.0 || d > 65535.0 || d != std::floor(d) ||
        !sim_can_log(static_cast<uint16_t>(d)))
      return false;
    out.push_back(static_cast<uint16_t>(d));
    from = comma + 1;
  }
  return true;
}

// Returns -1 to go on, or the exit status.
int parse_args(int argc, char** argv, Args& a) {
  // Options are taken from left to right, so a later one replaces an earlier one; of --pty and
  // --device, the last given decides where the output goes. --log is the exception, as its numbers
  // add up.
  for (int i = 1; i < argc; ++i) {
    std::string opt = argv[i];
    // Takes the next argument as the option's value, whatever it begins with, and moves i past it
    // so the loop does not read it as an option. It fails only when no argument is left.
    auto value = [&](const char*& v) {
      if (i + 1 >= argc) return false;
      v = argv[++i];
      return true;
    };
    const char* v = nullptr;
    double d = 0.0;
    if (opt == "--help" || opt == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (opt == "--version") {
      std::fputs("vestor-sim " VESTOR_VERSION "\n", stdout);
      return 0;
    } else if (opt == "--pty") {
      a.where = Args::Where::Pty;
    } else if (opt == "--reference") {
      a.reference = true;
    } else if (opt == "--dgps") {
      a.sim.differential = true;
    } else if (opt == "--no-noise") {
      a.sim.measurement_noise = false;
    } else if (opt == "--truth") {
      if (!value(v)) return fail("--truth needs a path");
      a.truth_path = v;
    } else if (opt == "--log") {
      if (!value(v) || !parse_log_list(v, a.sim.logged))
        return fail("--log takes message numbers separated by commas, of 1000-1190");
    } else if (opt == "--device" || opt == "--output") {
      if (!value(v)) return fail(opt + " needs a path");
      a.where = opt == "--device" ? Args::Where::Device : Args::Where::File;
      a.path = v;
    } else if (opt == "--family") {
      if (!value(v) || !parse_sim_family(v, a.sim.family))
        return fail("--family takes talvex or korvane");
    } else if (opt == "--format") {
      if (!value(v) || !parse_sim_format(v, a.sim.format))
        return fail("--format takes binary or nmea");
    } else if (opt == "--seed") {
      if (!value(v) || !parse_number(v, d) || d < 0 || d != std::floor(d))
        return fail("--seed takes a whole number");
      a.sim.seed = static_cast<uint64_t>(d);
    } else if (opt == "--speed") {
      if (!value(v) || !parse_number(v, d) || d <= 0.0 || d > 1000.0)
        return fail("--speed takes a number above 0 and at most 1000");
      a.sim.speed = d;
    } else if (opt == "--seconds") {
      if (!value(v) || !parse_number(v, d) || d < 0.0) return fail("--seconds takes a number");
      a.seconds = d;
    } else if (opt == "--start") {
      // The lower limit is the GPS epoch, 1980-01-06 00:00:00 UTC; an earlier start would put the
      // GPS week and second below zero.
      if (!value(v) || !parse_number(v, d) || d < 315964800.0)
        return fail("--start takes seconds since 1970, from 1980-01-06 on");
      a.sim.start_unix_seconds = d;
      a.start_given = true;
    } else if (opt == "--lose-fix") {
      if (!value(v) || !parse_number(v, d) || d <= 0.0)
        return fail("--lose-fix takes a number of seconds above 0");
      a.sim.lose_fix_after = d;
    } else if (opt == "--flash-resend" || opt == "--flash-abandon") {
      if (!value(v) || !parse_number(v, d) || d < 1.0 || d > 65535.0)
        return fail(opt + " takes a block number from 1");
      (opt == "--flash-resend" ? a.sim.flash_resend_block : a.sim.flash_abandon_block) =
          static_cast<int>(d);
    } else if (opt == "--baud") {
      if (!value(v) || !parse_number(v, d) || d <= 0.0) return fail("--baud takes a rate");
      a.baud = static_cast<uint32_t>(d);
    } else {
      return fail("unknown option " + opt);
    }
  }
  // Checked after the loop because family and format may come in either order, and only the
  // finished combination can be judged.
  if (!sim_supports(a.sim)) return fail("that receiver is not available");
  // The same condition by which main chooses the capture branch. That branch alone opens the truth
  // file, so the two tests must stay in step or --truth would be accepted and ignored.
  const bool capture = a.seconds >= 0.0 && !a.reference &&
                       (a.where == Args::Where::Stdout || a.where == Args::Where::File);
  if (!a.truth_path.empty() && !capture)
    return fail("--truth goes with --seconds and --output or standard output");
  return -1;
}

// Waits for Ctrl+C, SIGTERM or SIGHUP, or until `seconds` of real time have passed (never
// when negative). The signals were blocked before the pump thread started, so they arrive here.
void wait_for_end(const sigset_t& signals, double seconds) {
  // sigwait needs the signals to be blocked already, which main does before it gets here.
  if (seconds < 0.0) {
    int sig = 0;
    sigwait(&signals, &sig);
    return;
  }
  timespec ts{};
  // Splits the time into whole seconds and nanoseconds: 2.5 becomes 2 s and 500000000 ns, as
  // tv_nsec must stay below one second.
  ts.tv_sec = static_cast<time_t>(seconds);
  ts.tv_nsec = static_cast<long>((seconds - std::floor(seconds)) * 1e9);
  // Only an interruption by some other signal goes round again. One of the awaited signals gives a
  // positive result, and a timeout sets EAGAIN, so both end the wait.
  while (sigtimedwait(&signals, nullptr, &ts) < 0 && errno == EINTR) {
  }
}

// Writes every byte, waiting for room on a descriptor that is full; false when it failed.
bool write_all(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // A write may take only part of the bytes, so each round goes on from the count already done.
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // Happens on a descriptor opened with O_NONBLOCK, as main opens the device. The result of poll
    // is not needed, since the next write shows whether there is room.
    if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, 100);
      continue;
    }
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The reference station: one message a simulated second, at the speed asked, until a
// signal, `seconds` of simulated time, or a reader that went away. With `at_once` the
// messages are written as fast as they are made.
int run_reference(const Args& a, int out_fd, const sigset_t& signals, bool at_once) {
  ReferenceStation station = make_reference_station(a.sim.seed, a.sim.start_unix_seconds);
  // The end is exclusive: with 3 seconds, t is 0, 1 and 2 and three messages go out.
  for (double t = 0; a.seconds < 0.0 || t < a.seconds; t += 1.0) {
    // UTC to GPS time: less the GPS epoch, plus 18 leap seconds. The message gets the second
    // within the hour, so a start at 12:00:00 UTC gives 18 for the first one.
    double gps_seconds = a.sim.start_unix_seconds + t - 315964800.0 + 18.0;
    if (!write_all(out_fd, reference_message(station, t, std::fmod(gps_seconds, 3600.0))))
      return 1;
    if (at_once) continue;
    timespec pause{};
    // Real seconds between messages: at speed 4 the wait is 0.25 s.
    double wait = 1.0 / a.sim.speed;
    pause.tv_sec = static_cast<time_t>(wait);
    pause.tv_nsec = static_cast<long>((wait - std::floor(wait)) * 1e9);
    // The pause is also the check for the end: a positive result is the number of a signal that
    // arrived, while a timeout returns -1 and the loop goes on.
    if (sigtimedwait(&signals, nullptr, &pause) > 0) break;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Args a;
  int status = parse_args(argc, argv, a);
  if (status >= 0) return status;

  const bool to_stream = a.where == Args::Where::Stdout || a.where == Args::Where::File;
  // A capture is finished here, before any signal is blocked, so Ctrl+C keeps its usual effect
  // during it.
  if (to_stream && a.seconds >= 0.0 && !a.reference) {
    std::FILE* truth = nullptr;
    if (!a.truth_path.empty() && (truth = std::fopen(a.truth_path.c_str(), "w")) == nullptr)
      return fail("cannot write " + a.truth_path);
    int written = a.where == Args::Where::File
                      ? write_capture_file(a.sim, a.seconds, a.path, truth)
                      : write_capture(a.sim, a.seconds, stdout, truth);
    // Buffered truth lines may reach the disk only at fclose, so a failure there counts as a
    // failure of the whole capture.
    if (truth != nullptr && std::fclose(truth) != 0) written = -1;
    if (written != 0 && a.where == Args::Where::File) return fail("cannot write " + a.path);
    return written == 0 ? 0 : 1;
  }
  if (!a.start_given) a.sim.start_unix_seconds = static_cast<double>(std::time(nullptr));

  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGHUP);
  // A new thread inherits the signal mask of the one that creates it, so this must come before
  // start_sim_pump. Otherwise a signal could reach the pump thread and end the program before the
  // descriptors are closed.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // With SIGPIPE ignored, writing to a reader that went away returns an error to the caller
  // instead of killing the process.
  signal(SIGPIPE, SIG_IGN);

  PtyPair pty;
  SimPump pump;
  // in_fd stays -1 for a file and for standard output, where nothing can be read back.
  int out_fd = -1, in_fd = -1;
  std::function<void()> on_full;
  switch (a.where) {
    case Args::Where::Pty:
      if (open_pty_pair(pty) != 0) return fail("no pseudo-terminal can be had");
      std::printf("%s\n", pty.slave_path.c_str());
      // Standard output is fully buffered when it goes to a pipe, so without the flush a program
      // waiting for the path would not get it.
      std::fflush(stdout);
      out_fd = in_fd = pty.master;
      // Holds a reference to pty, so pty must live until the pump has stopped.
      on_full = [&pty] { discard_unread_output(pty); };
      break;
    case Args::Where::Device:
      // O_NOCTTY keeps the line from becoming the program's controlling terminal, and O_NONBLOCK
      // lets the open return without waiting for a carrier.
      out_fd = in_fd = ::open(a.path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
      if (out_fd < 0) return fail("cannot open " + a.path);
      // Only a terminal has a line rate; on another kind of file --baud has no effect.
      if (isatty(out_fd) && set_raw_line(out_fd, a.baud) != 0)
        return fail("cannot set " + a.path + " to " + std::to_string(a.baud) + " baud");
      break;
    case Args::Where::File:
      out_fd = ::open(a.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (out_fd < 0) return fail("cannot write " + a.path);
      break;
    case Args::Where::Stdout:
      if (isatty(STDOUT_FILENO))
        return fail("standard output is a terminal; use --pty, --device or --output");
      out_fd = STDOUT_FILENO;
      break;
  }
  if (a.reference) {
    status = run_reference(a, out_fd, signals, to_stream && a.seconds >= 0.0);
    close_pty_pair(pty);
    if (a.where == Args::Where::Device || a.where == Args::Where::File) ::close(out_fd);
    return status;
  }
  if (start_sim_pump(pump, a.sim, out_fd, in_fd, on_full) != 0) return fail("cannot start");
  // The limit is in simulated seconds but the wait is in real ones: 60 s at speed 4 waits 15 s.
  wait_for_end(signals, a.seconds < 0.0 ? -1.0 : a.seconds / a.sim.speed);
  // The pump uses the descriptors, so it is stopped before they are closed.
  stop_sim_pump(pump);
  close_pty_pair(pty);
  if (a.where == Args::Where::Device || a.where == Args::Where::File) ::close(out_fd);
  return 0;
}
