#include "shell/settings_dialogs.h"

#include <cctype>
#include <cstdio>
#include <optional>

#include "config/settings_files.h"
#include "console/dialog.h"
#include "console/prompt_line.h"
#include "serial/interrupt_mask.h"
#include "serial/uart.h"
#include "vestor.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// The interrupt line a COM number uses: 4 for COM1 and COM3, 3 for COM2 and COM4; any other
// number keeps the line it had.
int16_t irq_for_com(int16_t com, int16_t irq) {
  if (com == 1 || com == 3) return 4;
  if (com == 2 || com == 4) return 3;
  return irq;
}

// Closing the GPS port closes the RTCM port with it. Whether the RTCM port was open (or about
// to open), so that it opens again with the GPS port when its own settings stay as they are.
struct ClosedPorts {
  bool rtcm_was_open;
};
ClosedPorts close_both_ports(Vestor& v) {
  ClosedPorts closed{v.serial.rtcm.open || v.shell.rtcm_open_request};
  close_gps_port(v);
  v.shell.gps_open_request = false;
  v.shell.rtcm_open_request = false;
  return closed;
}
void reopen_gps_port(Vestor& v, const ClosedPorts& closed) {
  v.shell.gps_open_request = true;
  v.shell.rtcm_open_request = closed.rtcm_was_open;
}

bool asked_to_modify(Vestor& v, const char* prompt) {
  auto answer = ask_char(v, prompt, 'N');
  return answer && upper(*answer) != 'N';
}

// COM number (with the interrupt line it implies), baud rate, parity, data and stop bits of
// one port; false when a question was cancelled. The RTCM port's baud rate is a 16-bit
// setting, asked as one.
bool ask_line_settings(Vestor& v, SerialPort& port, const char* com_prompt,
                       const char* baud_prompt, bool baud_16_bit) {
  auto com = ask_int(v, com_prompt, port.com);
  if (!com) return false;
  port.com = *com;
  port.irq = irq_for_com(port.com, port.irq);
  std::optional<int32_t> baud;
  if (baud_16_bit) {
    if (auto b = ask_int(v, baud_prompt, static_cast<int16_t>(port.baud))) baud = *b;
  } else {
    baud = ask_long(v, baud_prompt, static_cast<int32_t>(port.baud));
  }
  if (!baud) return false;
  port.baud = static_cast<uint32_t>(*baud);
  auto parity = ask_char(v, "PARITY (N,O,E) -> ", port.parity);
  if (!parity) return false;
  port.parity = upper(*parity);
  auto data = ask_int(v, "NUMBER OF DATA BITS (7,8) -> ", port.data_bits);
  if (!data) return false;
  port.data_bits = *data;
  auto stop = ask_int(v, "NUMBER OF STOP BITS (1,2) -> ", port.stop_bits);
  if (!stop) return false;
  port.stop_bits = *stop;
  return true;
}

// The interrupt line question for one port: a line the interrupt controller has masked is
// free and taken; any other is refused. False when cancelled or refused.
bool ask_irq(Vestor& v, SerialPort& port) {
  auto n = ask_int(v, "IRQ (0-15 CAUTION:  ENSURE THERE ARE NO IRQ CONFLICTS) -> ", port.irq);
  if (!n) return false;
  if (irq_is_masked(v, *n) == 0) {
    char text[64];
    std::snprintf(text, sizeof text, "IRQ %d IS IN USE BY ANOTHER DEVICE.  SETTING UNCHANGED",
                  static_cast<int>(*n));
    show_prompt_message(v, text);
    return false;
  }
  port.irq = *n;
  save_port_settings(v);
  return true;
}

}  // namespace

void lab_ports_dialog(Vestor& v) {
  ClosedPorts closed = close_both_ports(v);
  if (!ask_line_settings(v, v.serial.gps, "GPS COM PORT (0-4) -> ", "BAUD RATE (300-115200) -> ",
                         false))
    return;
  save_port_settings(v);
  reopen_gps_port(v, closed);
  if (!asked_to_modify(v, "MODIFY RTCM COM PORT SETTINGS? (Y,N) -> ")) return;
  close_rtcm_port(v);
  v.shell.rtcm_open_request = false;
  if (!ask_line_settings(v, v.serial.rtcm, "RTCM COM PORT (0-4) -> ",
                         "BAUD RATE (3/6/12/24/48/9600) -> ", true))
    return;
  save_port_settings(v);
  v.shell.rtcm_open_request = true;
}

void irq_dialog(Vestor& v) {
  // With both ports closed the GPS port's own line reads as free.
  ClosedPorts closed = close_both_ports(v);
  if (!ask_irq(v, v.serial.gps)) return;
  reopen_gps_port(v, closed);
  if (!asked_to_modify(v, "MODIFY RTCM IRQ SETTINGS? (Y,N) -> ")) return;
  close_rtcm_port(v);
  v.shell.rtcm_open_request = false;
  if (!ask_irq(v, v.serial.rtcm)) return;
  v.shell.rtcm_open_request = true;
}

void reference_position_dialog(Vestor& v) {
  // What "vestor.cfg" holds replaces the settings in memory first; the protocol stays this
  // run's (the command line may have chosen another than the file's).
  ProtocolMode protocol = v.shell.protocol;
  load_main_settings(v);
  v.shell.protocol = protocol;
  ConfigState& c = v.config;
  auto current = ask_char(v, "USE CURRENT POSITION (Y,N) -> ", 'N');
  if (!current) return;
  if (upper(*current) == 'Y') {
    // The position last shown: the 1000 page's in TALVEX binary, the KORVANE pages' in KORVANE
    // binary; in the NMEA protocols only the height of the last position received is taken.
    GeodeticPosition p = v.position.talvex_shown;
    if (v.shell.protocol == KorvaneBinary) p = v.position.korvane_shown;
    if (is_nmea_protocol(v.shell.protocol)) p.height = v.position.received.height;
    if (v.shell.protocol == KorvaneBinary || v.shell.protocol == TalvexBinary) {
      c.reference_latitude = p.latitude * kDegreesPerRadian;
      c.reference_longitude = p.longitude * kDegreesPerRadian;
    }
    c.reference_height = p.height;
    save_main_settings(v);
    return;
  }
  auto latitude = ask_double(v, "REFERENCE LATITUDE (+N/-S DEG) -> ", c.reference_latitude);
  if (!latitude) return;
  c.reference_latitude = *latitude;
  auto longitude = ask_double(v, "REFERENCE LONGITUDE (+E/-W DEG) -> ", c.reference_longitude);
  if (!longitude) return;
  c.reference_longitude = *longitude;
  auto height = ask_double(v, "REFERENCE ALTITUDE (M) -> ", c.reference_height);
  if (!height) return;
  c.reference_height = *height;
  save_main_settings(v);
}

void solution_filter_dialog(Vestor& v) {
  SolutionFilter& f = v.config.filter;
  auto sats = ask_int(v, "MINIMUM SATS USED (0-12) -> ", f.sats);
  if (!sats) return;
  f.sats = *sats;
  if (v.shell.protocol == KorvaneBinary) {
    struct Dilution {
      const char* prompt;
      float* value;
    };
    const Dilution dilutions[] = {
        {"MAXIMUM HDOP (1-99) -> ", &f.hdop},
        {"MAXIMUM PDOP (1-99) -> ", &f.pdop},
        {"MAXIMUM VDOP (1-99) -> ", &f.vdop},
    };
    for (const Dilution& d : dilutions) {
      auto answer = ask_float(v, d.prompt, *d.value);
      if (!answer) return;
      *d.value = *answer;
    }
    auto fom = ask_int(v, "MINIMUM FOM (1-9) -> ", f.fom);
    if (!fom) return;
    f.fom = *fom;
  } else if (v.shell.protocol == TalvexBinary) {
    auto mask = ask_hex(v, "NAV STATUS MASK (0000-FFFF) -> ", f.statmask);
    if (!mask) return;
    f.statmask = *mask;
  } else {
    auto hdop = ask_float(v, "MAXIMUM HDOP (1-99) -> ", f.hdop);
    if (!hdop) return;
    f.hdop = *hdop;
    auto quality = ask_int(v, "MINIMUM QUALITY  (0-1) -> ", f.quality);
    if (!quality) return;
    f.quality = *quality;
  }
  save_main_settings(v);
}
