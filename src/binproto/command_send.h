// The one send sequence of the TALVEX commands, queries and log requests: the frame is built in
// a scratch area, its header and data words are copied into the outgoing frame buffer, the
// message's counter grows by one and `send_binary_message` completes and sends it.
#pragma once

#include <cstdint>

#include "binproto/message_encode.h"

struct Vestor;

// Encodes command `number` from its record and option bits (filled by the caller) and sends
// the first 5 + N words. Returns 1 when sent, 0 for a number without an encoder (nothing is
// sent, the prompt line says so).
int send_talvex_command(Vestor& v, uint16_t number);

// A header-only query (flags 0x0F00) for `number`; counted as a query.
void send_talvex_query(Vestor& v, uint16_t number);

// A log request: with timing (flags bit 0x2000) the 3-word request with trigger, offset and
// interval, without it a header-only request with the flags. Counted as a log request.
void send_talvex_log_request(Vestor& v, const LogRequest& request);
