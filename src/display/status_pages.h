// The pages of the received test, measurement and status messages: the built-in test results
// (a full screen that waits for a key), the measurement detail, UTC time, progress, serial
// port parameters, non-volatile storage reports, dead reckoning and error reports.
#pragma once

#include "binproto/status_records.h"

struct Vestor;

// Writes the full-screen test results and marks them waiting for the key that ends them
// (PageState::test_results_waiting; the main loop waits for it, see end_test_results_page).
void show_message_1100(Vestor& v, const Record1100& rec);
void show_message_1102(Vestor& v, Record1102& rec);
void show_message_1108(Vestor& v, const Record1108& rec);
void show_message_1117(Vestor& v, const Record1117& rec);
void show_message_1130(Vestor& v, const Record1130& rec);
void show_message_1135(Vestor& v);
void show_message_1136(Vestor& v, const Record1136& rec);
void show_message_1170(Vestor& v, const Record1170& rec);
void show_message_1171(Vestor& v, const Record1171& rec);
void show_message_1190(Vestor& v, const Record1190& rec);

// The texts of the index fields; an index past its table gets a blank text.
const char* port_rate_text(uint16_t index);     // 1130, 0-11, six characters
const char* port_parity_text(uint16_t index);   // 1130, 0-2
const char* storage_data_name(uint16_t index);  // 1135, 0-29
