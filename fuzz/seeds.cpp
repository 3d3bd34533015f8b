#include "seeds.h"

#include <cstdio>

#include "binproto/frame_checksum.h"
#include "config/settings_files.h"
#include "fuzz_program.h"
#include "sim/capture_generation.h"

namespace {

std::string bytes_text(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

std::string simulated_talvex(double seconds) {
  return bytes_text(generate_capture_bytes(SimOptions{}, seconds));
}

std::string simulated_korvane(double seconds) {
  SimOptions korvane;
  korvane.family = SimFamily::Korvane;
  return bytes_text(generate_capture_bytes(korvane, seconds));
}

std::string simulated_nmea(SimFamily family, double seconds) {
  SimOptions nmea;
  nmea.family = family;
  nmea.format = SimFormat::Nmea;
  return bytes_text(generate_capture_bytes(nmea, seconds));
}

// KORVANE frames of the numbers around those its dispatcher knows, with made-up words.
std::string korvane_frames() {
  std::string out;
  for (uint16_t number = 100; number <= 130; ++number) {
    std::vector<uint16_t> data(static_cast<size_t>(number % 7 * 5 + 4));
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint16_t>(number * 31 + i * 977);
    out += bytes_text(encode_binary_frame(number, 0, data));
  }
  return out;
}

std::string sentence(std::string_view body) {
  unsigned sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
  return "$" + std::string(body) + tail;
}

std::string nmea_sentences() {
  const char* const bodies[] = {
      "GPGGA,120000.00,5128.6757,N,00000.0872,W,1,08,1.0,45.9,M,47.0,M,,",
      "GPRMC,120000.00,A,5128.6757,N,00000.0872,W,0.0,0.0,010324,,,A",
      "GPGSA,A,3,01,04,07,08,11,13,19,23,,,,,1.8,1.0,1.5",
      "GPGSV,2,1,08,01,45,120,44,04,30,060,40,07,60,300,47,08,15,200,35",
      "GPGSV,2,2,08,11,10,030,30,13,70,150,48,19,25,250,38,23,05,330,25",
      "GPVTG,0.0,T,,M,0.0,N,0.0,K",
      "GPZDA,120000.00,01,03,2024,00,00",
      "PTQXA,1,2,3",
  };
  std::string out;
  for (const char* b : bodies) out += sentence(b);
  out += "$GPGGA,broken*00\r\n$GPRMC,120001.00,A";  // a bad checksum and a cut sentence
  return out;
}

}  // namespace

std::vector<std::string> fuzz_seeds(std::string_view target) {
  if (target == "binary_frames_fuzz")
    return {std::string(1, '\0') + simulated_talvex(6), std::string(1, '\1') + simulated_korvane(6),
            std::string(1, '\1') + korvane_frames()};
  if (target == "nmea_sentences_fuzz")
    return {std::string(1, '\0') + nmea_sentences(), std::string(1, '\1') + nmea_sentences(),
            std::string(1, '\0') + simulated_nmea(SimFamily::Talvex, 10),
            std::string(1, '\1') + simulated_nmea(SimFamily::Korvane, 10)};
  if (target == "key_decoder_fuzz")
    return {"\x1b[1;2P\x1bOP\x1b[15;5~abc\x7f", "\x1b\x05x\x1b\x1b\x05", "\x1b[A\x1b[3~\x1b[24;8~",
            "\x1bO", "\r\t\x08\x03q"};
  if (target == "settings_files_fuzz") {
    fuzz::Program p;
    return {std::string(1, '\0') + main_settings_text(p.v),
            std::string(1, '\1') + port_settings_text(p.v)};
  }
  if (target == "playback_fuzz") {
    std::string capture = simulated_talvex(8);
    return {std::string(1, '\0') + capture, std::string(1, '\x54') + capture,
            std::string(1, '\xA8') + capture, std::string(1, '\x01') + simulated_korvane(8),
            std::string(1, '\x02') + simulated_nmea(SimFamily::Talvex, 8),
            std::string(1, '\x03') + simulated_nmea(SimFamily::Korvane, 8)};
  }
  return {};
}
