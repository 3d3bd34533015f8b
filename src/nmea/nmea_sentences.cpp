/*
 * Builds command sentences as text and sends them to the receiver. The text builders return only
 * the '$' and the body, without checksum or line end. send_counted_nmea counts the command and
 * passes the text to send_nmea_sentence, which has complete_nmea_sentence finish it before the
 * bytes go out.
 */
#include "nmea/nmea_sentences.h"

#include <array>
#include <cstdio>

#include "console/prompt_line.h"
#include "console/screen_output.h"
#include "counters/counter_lists.h"
#include "counters/counter_table.h"
#include "serial/uart.h"
#include "vestor.h"

namespace {

constexpr int kLinkStatusRow = 20;
constexpr int kLinkStatusCol = 70;

constexpr std::array<const char*, 6> kKorvaneDefaults{
    "$PTQXLOG,GLL,A,1", "$PTQXLOG,GSV,A,1", "$PTQXLOG,RMC,A,1",
    "$PTQXLOG,GSA,A,1", "$PTQXLOG,COM,A,0", "$PTQXLOG,ZDA,A,0"};
constexpr std::array<const char*, 6> kTalvexDefaults{
    "$PTQXILOG,RID,A,T,0,0", "$PTQXILOG,GGA,A,T,1,0", "$PTQXILOG,GSA,A,T,1,0",
    "$PTQXILOG,GSV,A,T,2,0", "$PTQXILOG,RMC,A,T,1,0", "$PTQXILOG,ZCH,A,T,1,0"};

std::string formatted(const char* format, auto... values) {
  char text[128];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

}  // namespace

std::string complete_nmea_sentence(std::string_view text) {
  std::string s(text.substr(0, kNmeaCommandTextLength + 1));  // the '$' and the body
  unsigned sum = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] >= 'a' && s[i] <= 'z') s[i] = static_cast<char>(s[i] - 'a' + 'A');
    // The '$' at index 0 stays out of the sum. Letters are upper-cased first so that the checksum
    // covers the bytes really sent: "$ab" becomes "$AB*03", from 0x41 ^ 0x42.
    if (i > 0) sum ^= static_cast<unsigned char>(s[i]);
  }
  s += formatted("*%02X\r\n", sum & 0xFFu);
  return s;
}

void send_nmea_sentence(Vestor& v, std::string_view text) {
  std::string sentence = complete_nmea_sentence(text);
  for (char c : sentence) send_byte(v, static_cast<uint8_t>(c));
  put_text_at(v, "NMEA SENT", kLinkStatusRow, kLinkStatusCol);
  // The completed sentence ends in CR LF even for an empty text, so taking 2 off its size cannot
  // wrap.
  show_prompt_message(v, std::string_view(sentence).substr(0, sentence.size() - 2));
  show_counter_table(v);
}

void send_counted_nmea(Vestor& v, std::string_view counter, std::string_view text) {
  // Counted before sending, because the send ends by redrawing the counter table, which then has
  // the new count.
  count_nmea(v, counter);
  send_nmea_sentence(v, text);
  v.dialogs.command_sent = true;
}

std::string nmea_query_text(std::string_view id) { return "$IIGPQ," + std::string(id); }

std::string nmea_log_text(std::string_view id, char flag, int interval) {
  std::string name(id);
  if (name == "???") return formatted("$PTQXLOG,%s,V,", name.c_str());
  return formatted("$PTQXLOG,%s,%c,%i", name.c_str(), flag, interval);
}

std::string nmea_ilog_text(std::string_view id, char flag, bool timing, char trigger,
                           int interval, int offset) {
  std::string name(id);
  if (name == "???") return "$PTQXILOG,???,V,,,";
  std::string s = "$PTQXILOG," + name + ",";
  // With flag 0 the comma before it still stands, so the field stays in place but empty: "GGA"
  // without timing gives "$PTQXILOG,GGA,,,,".
  if (flag != 0) s += flag;
  if (!timing) return s + ",,,";
  return s + formatted(",%c,%i,%i", trigger, interval, offset);
}

NmeaDefaultLogs nmea_default_logs(ProtocolMode protocol) {
  if (protocol == KorvaneNmea) return {kKorvaneDefaults, "LOG"};
  return {kTalvexDefaults, "ILOG"};
}
