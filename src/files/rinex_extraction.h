// The RINEX extraction: message 1102's measurements to "RINEX.OBS" and its navigation words'
// ephemerides to "RINEX.NAV" (RINEX 3.04, GPS), in the working folder. The observation file is
// the extraction file itself; its header waits for the first epoch, which it dates, and takes
// the receiver's last reported position (1000) and its version texts (1011). The navigation
// file is written when the extraction closes, with every issue of data decoded and the
// ionosphere and UTC parameters.
#pragma once

#include <cstdint>

#include "binproto/word_access.h"

struct Vestor;

constexpr const char* kRinexObservationFile = "RINEX.OBS";
constexpr const char* kRinexNavigationFile = "RINEX.NAV";
constexpr const char* kRinexMessageId = "RINEX";

// Opens "RINEX.NAV" and starts a new collection; false when it cannot be opened.
bool open_rinex_navigation(Vestor& v);

// What the files need of messages 1000 and 1011.
void rinex_note_frame(Vestor& v, uint16_t number, FrameView frame);

// One 1102: its words to the collection, its tracking channels as an epoch.
void rinex_take_1102(Vestor& v, FrameView frame);

// Writes and closes "RINEX.NAV"; returns the number of epochs the observation file got.
uint32_t close_rinex_navigation(Vestor& v);
