/*
 * Turns the argument list into settings on the Vestor state and into the texts printed before a
 * start. check_long_options judges the arguments without a Vestor to change, so a wrong one can
 * end the program before a file is created or a mapping altered. apply_device_options and
 * apply_command_line then do the work and pass over in silence what they do not recognise. The
 * check and the action share device_option, usable_device and capture_name_option, so both read an
 * argument in the same way.
 */
#include "shell/command_line.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "config/nmea_reading.h"
#include "host/file_replace.h"
#include "host/device_lock.h"
#include "host/shared_file.h"
#include "net/source_options.h"
#include "serial/capture_recording.h"
#include "shell/port_listing.h"
#include "shell/screen_layout.h"
#include "vestor.h"

namespace {

// The COM number of "--comN=DEVICE" (1-4), with the device; 0 when the argument is not one.
int device_option(const std::string& arg, std::string& device) {
  // The size test comes first so that arg[5] and arg[6] exist. The shortest match, "--com1=",
  // gives 1 with an empty device, so callers must still ask usable_device. "--com2=/dev/ttyUSB0"
  // gives 2 and "/dev/ttyUSB0"; "--com5=x" gives 0 and leaves `device` as it was.
  if (arg.size() < 7 || arg.compare(0, 5, "--com") != 0 || arg[5] < '1' || arg[5] > '4' ||
      arg[6] != '=')
    return 0;
  device = arg.substr(7);
  return arg[5] - '0';
}

// A device path that can stand on one line of "vestor.ini".
bool usable_device(const std::string& device) {
  // A line break inside the path would split its line in the file, so no control character passes.
  // The cast below keeps bytes above 127 from reaching iscntrl as negative values, for which its
  // result is undefined.
  if (device.empty()) return false;
  for (char c : device)
    if (std::iscntrl(static_cast<unsigned char>(c))) return false;
  return true;
}

// Lets a short option such as "-C2" be read past its end: the '\0' it then gives matches no family
// or format letter.
char char_at(const std::string& s, size_t i) { return i < s.size() ? s[i] : '\0'; }

// Sets protocol and line together from one row of kChoices, or changes nothing when the two
// letters are in no row. Either case is accepted: 'k' and 'n' give KorvaneNmea at 4800 baud, odd
// parity, 8 data bits and 1 stop bit.
void select_gps_format(Vestor& v, char family, char format) {
  family = static_cast<char>(std::toupper(static_cast<unsigned char>(family)));
  format = static_cast<char>(std::toupper(static_cast<unsigned char>(format)));
  SerialPort& g = v.serial.gps;
  struct Choice {
    char family, format;
    ProtocolMode protocol;
    uint32_t baud;
    char parity;
  };
  static constexpr Choice kChoices[] = {
      {'K', 'B', KorvaneBinary, 9600, 'N'},
      {'K', 'N', KorvaneNmea, 4800, 'O'},
      {'T', 'B', TalvexBinary, 9600, 'N'},
      {'T', 'N', TalvexNmea, 4800, 'N'},
  };
  for (const Choice& c : kChoices) {
    if (c.family != family || c.format != format) continue;
    v.shell.protocol = c.protocol;
    g.baud = c.baud;
    g.parity = c.parity;
    g.data_bits = 8;
    g.stop_bits = 1;
  }
}

}  // namespace

// Writes the letters where gps_port_option reads them back, family at index 3 and format at index
// 4: KorvaneBinary gives "-C1KB".
std::string protocol_option(ProtocolMode protocol) {
  std::string option = "-C1";
  option += is_korvane_protocol(protocol) ? 'K' : 'T';
  option += is_nmea_protocol(protocol) ? 'N' : 'B';
  return option;
}

namespace {

void gps_port_option(Vestor& v, const std::string& arg) {
  SerialPort& g = v.serial.gps;
  // strtol stops at the family letter, so "-C2KN" gives COM 2, then IRQ 3 and KORVANE NMEA. The
  // two IRQ lines follow the usual PC assignment; a number outside 1 to 4 leaves the IRQ as it
  // was.
  g.com = static_cast<int16_t>(std::strtol(arg.c_str() + 2, nullptr, 10));
  if (g.com == 1 || g.com == 3) g.irq = 4;
  if (g.com == 2 || g.com == 4) g.irq = 3;
  select_gps_format(v, char_at(arg, 3), char_at(arg, 4));
}

// A capture file is a regular file: a FIFO would block the start until something reads it,
// and a device cannot hold a recording to play back.
std::FILE* create_capture(Vestor& v, const std::string& name) {
  bool not_regular = exists_not_regular(v.host.work_dir, name);
  // Cleared after exists_not_regular, which may set it, so that a non-zero value afterwards comes
  // from the open.
  errno = 0;
  std::FILE* f = not_regular ? nullptr : open_shared(v.host.work_dir, name, ShareMode::WriteDenyWrite);
  if (f == nullptr) {
    // Copied at once, because the allocation and formatting below may overwrite errno.
    int err = errno;
    // Room for the whole name, however long the path.
    std::vector<char> text(name.size() + 32);
    // The fixed text is 23 characters and the terminating null one more, so the 32 extra bytes are
    // enough for a name of any length.
    std::snprintf(text.data(), text.size(), "Couldn't open file %s!\a\r\n", name.c_str());
    v.shell.console_text = text.data();
    // The order of the tests matters: for a file that is not regular no open was tried and err is
    // 0, which would otherwise read as "cannot be created".
    std::string reason = not_regular        ? "not a regular file"
                         : err == EWOULDBLOCK ? "in use by another program"
                         : err != 0           ? std::strerror(err)
                                              : "cannot be created";
    v.shell.console_reason = "vestor: " + name + ": " + reason + "\n";
  }
  return f;
}

}  // namespace

// A string literal, so the pointer stays valid for the whole run and must not be freed.
const char* usage_text() {
  return "Usage: vestor [options]\n"
         "  -C<n><family><format>  GPS port COM n (1-4) and protocol: family T (TALVEX) or\n"
         "                         K (KORVANE), format B (binary) or N (NMEA-0183); e.g. -C1TB\n"
         "  -D                     show the pseudo-range and carrier-phase fields\n"
         "  -R<file>               record the GPS port's bytes into <file>, e.g. -Rtest.dat\n"
         "  -S <file>              record the RTCM corrections into <file>\n"
         "  --com1=DEVICE ... --com4=DEVICE\n"
         "                         the device of a COM number (default /dev/ttyS0 ...\n"
         "                         /dev/ttyS3); kept in vestor.ini for later runs, except\n"
         "                         a pseudo-terminal, which serves this run only\n"
         "  --demo                 run against the built-in receiver simulator (no hardware)\n"
         "  --demo-lose-fix=SECONDS\n"
         "                         the demo receiver loses navigation that long after each\n"
         "                         start, until the watchdog (Alt+W) or F11 restarts it\n"
         "  --rtcm=SOURCE          where corrections come from, kept in vestor.ini: COM1-COM4\n"
         "                         (the RTCM port's serial line), tcp://HOST:PORT, or\n"
         "                         ntrip://[USER[:PASSWORD]@]HOST[:PORT]/MOUNT (port 2101);\n"
         "                         a missing password is read from VESTOR_NTRIP_PASSWORD\n"
         "  --ntrip-version=1|2    the NTRIP version asked of the caster (default 2)\n"
         "  --save-password        keep the NTRIP password in vestor.ini (made owner-only)\n"
         "  --share=tcp://[ADDRESS:]PORT, --share=pty\n"
         "                         serve the receiver's stream to other programs on a TCP\n"
         "                         port (127.0.0.1 unless ADDRESS is given) or a\n"
         "                         pseudo-terminal whose path is shown\n"
         "  --share-commands       bytes written by share clients go to the receiver\n"
         "  --nmea-relaxed[=off]   read NMEA logs as loggers and other programs write them,\n"
         "                         kept in vestor.ini: LF or CR alone ends a sentence, GN GL\n"
         "                         GA GB BD GQ GI talkers read as GP, lower-case checksums;\n"
         "                         =off reads only what the receivers send (the default)\n"
         "  --list-ports           list the serial devices, their COM numbers and whether\n"
         "                         another program holds them, and exit\n"
         "  --xtract=TYPES FILE [-C...]\n"
         "                         play FILE without a screen and write TYPE.TXT for each of\n"
         "                         the extraction line types listed (LLA PV COV RNG SVD, with\n"
         "                         commas between them), or RINEX.OBS and RINEX.NAV for\n"
         "                         RINEX, as X does on a playback;\n"
         "                         --nmea-relaxed may follow, for this extraction only\n"
         "  --report FILE [--output-dir DIR] [--date YYYY-MM-DD] [--json]\n"
         "                         the accuracy of an LLA extraction file: its figures, and\n"
         "                         NAME-scatter.svg, NAME-series.svg and NAME.gpx beside it\n"
         "                         (or in DIR); --date gives the track its times\n"
         "  --ttff=N [--start=KIND] [--timeout=SECONDS]\n"
         "                         the time-to-first-fix test on the GPS port (or --demo):\n"
         "                         N restarts, each timed to its first fix (TTFF.TXT); KIND\n"
         "                         cold, warm or hot (TALVEX binary), cold or reset (KORVANE\n"
         "                         binary), reset (NMEA); time-out 300 s a start\n"
         "  -h, --help             show this text and the COM devices\n"
         "  --version              show the version\n";
}

// Starts at 1 because args[0] is the program's name. The match is exact, so "--help=x" does not
// count.
bool asks_for_help(const std::vector<std::string>& args) {
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") return true;
  }
  return false;
}

// A run-only device hides the saved one of the same number: with run_device[2] set to "/dev/pts/5"
// the line is "  COM2 /dev/pts/5  (this run only)". The COM number is itself the index, so element
// 0 is not shown.
std::string device_mapping_text(const Vestor& v) {
  std::string text = "\nCOM devices (kept in vestor.ini; a pseudo-terminal only for one run):\n";
  for (size_t n = 1; n <= 4; ++n) {
    const std::string& run = v.serial.run_device[n];
    text += "  COM" + std::to_string(n) + " " + (run.empty() ? v.serial.com_device[n] : run);
    text += run.empty() ? "\n" : "  (this run only)\n";
  }
  return text;
}

namespace {

// The file name -R or -S takes, as apply_command_line reads it; empty when there is none.
// `i` is left on the last argument the option used.
std::string capture_name_option(const std::vector<std::string>& args, size_t& i) {
  // The argument must have at least two characters, since arg[1] is read. "-Rcap.dat" gives
  // "cap.dat" and leaves `i` alone; "-S cap.dat" moves `i` on by one, so that the caller's loop
  // steps over the name instead of reading it as an option.
  const std::string& arg = args[i];
  const bool correction = std::toupper(static_cast<unsigned char>(arg[1])) == 'S';
  std::string name = correction ? std::string() : arg.substr(2);
  if (name.empty() && i + 1 < args.size()) name = args[++i];
  return name;
}

// Long options have '-' at index 1 and so never match; "-Rcap.dat" and "-s" both do.
bool is_capture_option(const std::string& arg) {
  if (arg.size() < 2 || arg[0] != '-') return false;
  const int letter = std::toupper(static_cast<unsigned char>(arg[1]));
  return letter == 'R' || letter == 'S';
}

}  // namespace

// Works from left to right and ends at the first argument that settles the outcome: an unknown
// long option before --help gives 2, one after it is not reached. Other single-letter options and
// plain arguments pass unchecked.
int check_long_options(const std::vector<std::string>& args, std::string& out, std::string& err) {
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-h") {
      out = usage_text();
      return 0;
    }
    // Has to stand above the "--" test, which would pass over -R and -S and then check the file
    // name after them as an option of its own.
    if (is_capture_option(arg)) {
      // Without a file name the option would create a file named "" (or take the next
      // option's text as one).
      if (capture_name_option(args, i).empty()) {
        err = "vestor: " + arg.substr(0, 2) + " needs a file name\n";
        return 2;
      }
      continue;
    }
    if (arg.compare(0, 2, "--") != 0) continue;
    if (arg == "--help") {
      out = usage_text();
      return 0;
    }
    if (arg == "--version") {
      // As Linux tools say it: the program's name and its version number.
      out = std::string("vestor ") + (kVersionText + 2) + "\n";
      return 0;
    }
    std::string why;
    // NotOurs falls through to the next kind of option, Good moves on to the next argument, and
    // any other result ends the check with the reason in `why`.
    if (OptionCheck c = check_source_option(arg, why); c != OptionCheck::NotOurs) {
      if (c == OptionCheck::Good) continue;
      // The option's own text could hold a password: only its name is repeated.
      err = "vestor: " + arg.substr(0, arg.find('=')) + ": " + why + "\n";
      return 2;
    }
    if (NmeaReadingOption c = check_nmea_reading_option(arg); c != NmeaReadingOption::NotOurs) {
      if (c == NmeaReadingOption::Good) continue;
      err = "vestor: " + arg + ": on or off after '='\n";
      return 2;
    }
    std::string dev_dir;
    // list_ports_option skips element 0, so an empty string stands there for the program's name.
    // The folder it finds is not used here.
    if (list_ports_option({"", arg}, dev_dir)) continue;
    std::string device;
    if (device_option(arg, device) != 0) {
      if (usable_device(device)) continue;
      err = "vestor: " + arg + ": a device path is needed after '='\n";
      return 2;
    }
    // Reached when every test above has declined the argument, so a new long option needs to be
    // recognised before this point.
    err = "vestor: unknown option " + arg + " (see vestor --help)\n";
    return 2;
  }
  return kRunProgram;
}

bool list_ports_option(const std::vector<std::string>& args, std::string& dev_dir) {
  static constexpr std::string_view kOption = "--list-ports";
  for (size_t i = 1; i < args.size(); ++i) {
    std::string_view arg = args[i];
    if (arg == kOption) {
      dev_dir = kDeviceFolder;
      return true;
    }
    // The size test asks for at least one character after '=': "--list-ports=/tmp/dev" gives
    // "/tmp/dev", while "--list-ports=" is no match and check_long_options reports it as unknown.
    if (arg.size() > kOption.size() + 1 && arg.substr(0, kOption.size()) == kOption &&
        arg[kOption.size()] == '=') {
      dev_dir = arg.substr(kOption.size() + 1);
      return true;
    }
  }
  return false;
}

bool apply_device_options(Vestor& v, const std::vector<std::string>& args) {
  bool changed = false;
  for (size_t i = 1; i < args.size(); ++i) {
    std::string device;
    int com = device_option(args[i], device);
    // Devices that usable_device refuses are skipped without a message here; check_long_options is
    // what reports them.
    if (com == 0 || !usable_device(device)) continue;
    const auto n = static_cast<size_t>(com);
    if (is_run_only_device(device)) {
      v.serial.run_device[n] = device;
      continue;
    }
    // A later saved device must drop an earlier run-only one, which would otherwise still hide it:
    // with "/dev/pts/3" and then "/dev/ttyUSB0" given for COM1, COM1 is "/dev/ttyUSB0".
    v.serial.run_device[n].clear();
    std::string& slot = v.serial.com_device[n];
    // Compared before the assignment, so naming the device already saved does not count as a
    // change.
    if (slot != device) changed = true;
    slot = device;
  }
  return changed;
}

bool apply_command_line(Vestor& v, const std::vector<std::string>& args) {
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Long options pass this test but have '-' as their second character, so they end in
    // `default`, as unknown letters do.
    if (arg.size() < 2 || arg[0] != '-') continue;
    switch (std::toupper(static_cast<unsigned char>(arg[1]))) {
      case 'C':
        gps_port_option(v, arg);
        break;
      case 'D':
        v.shell.page_1102_enabled = true;
        break;
      case 'R': {
        // The name follows the two option characters (-Rcap.dat); a bare -R takes the next
        // argument as its name (-R cap.dat), as options with a value do in terminal tools.
        std::string name = capture_name_option(args, i);
        // The new file is opened before a running recording is stopped, so a failure leaves that
        // recording going. Options applied before the failure stay applied; later ones are not
        // read.
        std::FILE* f = create_capture(v, name);
        if (f == nullptr) return false;
        if (v.shell.capture_file != nullptr) stop_recording(v);
        v.shell.capture_name = name;
        start_recording(v, f);
        break;
      }
      case 'S': {
        // The file name is the argument after -S (the second one when -S comes first); it is
        // a name, not an option of its own.
        std::string name = capture_name_option(args, i);
        std::FILE* f = create_capture(v, name);
        if (f == nullptr) return false;
        // A second -S replaces the first, whose stream is closed here because the pointer to it is
        // overwritten next.
        if (v.shell.correction_capture_file != nullptr) std::fclose(v.shell.correction_capture_file);
        v.shell.correction_capture_file = f;
        break;
      }
      default:
        break;
    }
  }
  return true;
}
