// The word numbers of the TALVEX binary output messages, one layout per message: frame words
// counted from 1 (word 1 the sync word, word 6 the first data word). The decoders, the
// simulator's message builders and the test frames all read them here. A block that repeats
// (a channel, a port) or that two messages share at different places (the GPS time, the error
// estimates) gives its first word and the offsets of its fields within it.
#pragma once

#include "binproto/nav_records.h"

// Words every output message starts with.
struct OutputWords {
  static constexpr int kTimeTag = 6;  // two words
  static constexpr int kSequence = 8;
};

// The GPS time and UTC block of 1000 and 1001, from its first word.
struct SolutionTimeWords {
  static constexpr int kGpsWeek = 0;
  static constexpr int kGpsSeconds = 1;      // two words
  static constexpr int kGpsNanoseconds = 3;  // two words
  static constexpr int kUtcDay = 5;
  static constexpr int kUtcMonth = 6;
  static constexpr int kUtcYear = 7;
  static constexpr int kUtcHours = 8;
  static constexpr int kUtcMinutes = 9;
  static constexpr int kUtcSeconds = 10;
};

// The error estimates block of 1000 and 1001, from its first word; 15 words.
struct ErrorEstimateWords {
  static constexpr int kEhpe = 0;  // two words each but EHVE
  static constexpr int kEvpe = 2;
  static constexpr int kEte = 4;
  static constexpr int kEhve = 6;
  static constexpr int kClockBias = 7;
  static constexpr int kClockBiasSigma = 9;
  static constexpr int kClockDrift = 11;
  static constexpr int kClockDriftSigma = 13;
  static constexpr int kWords = 15;
};

// Words 9-12 of both navigation solutions.
struct SolutionWords : OutputWords {
  static constexpr int kMeasurementSequence = 9;
  static constexpr int kInvalidBits = 10;
  static constexpr int kTypeBits = 11;
  static constexpr int kSatellitesUsed = 12;
};

// 1000: navigation solution, geodetic.
struct Words1000 : SolutionWords {
  static constexpr int kPolar = 13;
  static constexpr int kGpsTime = 14;     // SolutionTimeWords
  static constexpr int kLatitude = 27;    // two words
  static constexpr int kLongitude = 29;   // two words
  static constexpr int kHeight = 31;      // two words
  static constexpr int kGeoidalSeparation = 33;
  static constexpr int kGroundSpeed = 34;  // two words
  static constexpr int kTrueCourse = 36;
  static constexpr int kMagneticVariation = 37;
  static constexpr int kClimbRate = 38;
  static constexpr int kDatum = 39;
  static constexpr int kErrors = 40;  // ErrorEstimateWords
  static constexpr int kLastWord = kErrors + ErrorEstimateWords::kWords - 1;
  static constexpr int kDataWords = kLastWord - 5;
};

// 1001: navigation solution, earth-centred.
struct Words1001 : SolutionWords {
  static constexpr int kGpsTime = 13;   // SolutionTimeWords
  static constexpr int kPosition = 26;  // X, Y, Z: two words each
  static constexpr int kVelocity = 32;  // X, Y, Z: two words each
  static constexpr int kDatum = 38;
  static constexpr int kErrors = 39;  // ErrorEstimateWords
  static constexpr int kLastWord = kErrors + ErrorEstimateWords::kWords - 1;
  static constexpr int kDataWords = kLastWord - 5;
};

// Where the two solutions put their time block and their error estimates: their decoders and
// builders share the code of both blocks.
struct SolutionLayout {
  int gps_week;  // the GPS time and the UTC fields follow it
  int errors;
};
constexpr SolutionLayout kLayout1000{Words1000::kGpsTime, Words1000::kErrors};
constexpr SolutionLayout kLayout1001{Words1001::kGpsTime, Words1001::kErrors};

// 1002: channel summary.
struct Words1002 : OutputWords {
  static constexpr int kMeasurementSequence = 9;
  static constexpr int kGpsWeek = 10;
  static constexpr int kGpsSeconds = 11;      // two words
  static constexpr int kGpsNanoseconds = 13;  // two words
  // Channel c (0-11): its status, satellite and carrier-to-noise words.
  static constexpr int kFirstChannel = 15;
  static constexpr int kChannelWords = 3;
  static constexpr int channel(int c) { return kFirstChannel + kChannelWords * c; }
  static constexpr int kStatus = 0;
  static constexpr int kSatellite = 1;
  static constexpr int kCarrierToNoise = 2;
  static constexpr int kLastWord = kFirstChannel + kChannelWords * kChannelCount - 1;
  static constexpr int kDataWords = kLastWord - 5;
};

// 1003: visible satellites.
struct Words1003 : OutputWords {
  static constexpr int kGdop = 9;
  static constexpr int kPdop = 10;
  static constexpr int kHdop = 11;
  static constexpr int kVdop = 12;
  static constexpr int kTdop = 13;
  static constexpr int kVisibleCount = 14;
  // Satellite k (0-11): its number, azimuth and elevation words.
  static constexpr int kFirstSatellite = 15;
  static constexpr int kSatelliteWords = 3;
  static constexpr int satellite(int k) { return kFirstSatellite + kSatelliteWords * k; }
  static constexpr int kSatellite = 0;
  static constexpr int kAzimuth = 1;
  static constexpr int kElevation = 2;
  static constexpr int kDataWords = kFirstSatellite + kSatelliteWords * kChannelCount - 1 - 5;
};

// 1005: differential status.
struct Words1005 : OutputWords {
  static constexpr int kStatus = 9;
  static constexpr int kStationId = 10;
  static constexpr int kCorrectionAge = 11;
  static constexpr int kEntryCount = 12;
  static constexpr int kFirstEntry = 13;
  static constexpr int entry(int k) { return kFirstEntry + k; }  // k 0-11
  static constexpr int kDataWords = kFirstEntry + kChannelCount - 1 - 5;
};

// 1009: navigation solution, reduced earth-centred.
struct Words1009 : OutputWords {
  static constexpr int kMeasurementSequence = 9;
  static constexpr int kPosition = 10;  // X, Y, Z: two words each
  static constexpr int kVelocity = 16;  // X, Y, Z: two words each
};

// 1011: receiver identification; four text fields of 20 characters, two a word, low byte
// first.
struct Words1011 : OutputWords {
  static constexpr int kText = 9;
  static constexpr int kChannels = 9;
  static constexpr int kSoftwareVersion = 19;
  static constexpr int kSoftwareDate = 29;
  static constexpr int kSoftwareOptions = 39;
  static constexpr int kLastWord = 58;  // words 49-58 are not used
  static constexpr int kDataWords = kLastWord - 5;
};

// 1012: user settings.
struct Words1012 : OutputWords {
  static constexpr int kEnableBits = 9;
  static constexpr int kColdStartTimeout = 10;
  static constexpr int kDgpsTimeout = 11;
  static constexpr int kElevationMask = 12;
  static constexpr int kSelectionLow = 13;  // satellites 1-16; 17-32 in the word after
  static constexpr int kSelectionHigh = 14;
  static constexpr int kValidityBits = 15;
  static constexpr int kValidityMinSatellites = 16;
  static constexpr int kMaxEhpe = 17;  // two words
  static constexpr int kMaxEvpe = 19;  // two words
  static constexpr int kPlatform = 21;
  static constexpr int kDataWords = kPlatform - 5;
};

// 1040: almanac; its words from word 8 on are what "ALMANAC.GPS" keeps.
struct Words1040 : OutputWords {
  static constexpr int kAlmanac = 8;
};

// 1071: dead-reckoning configuration, seven words.
struct Words1071 : OutputWords {
  static constexpr int kConfig = 9;
};

// 1100: built-in test results.
struct Words1100 : OutputWords {
  static constexpr int kFailureBits = 9;  // six words
  static constexpr int kPort1Failures = 15;
  static constexpr int kPort2Failures = 16;
  static constexpr int kPort1Received = 17;
  static constexpr int kPort2Received = 18;
  static constexpr int kSoftwareVersion = 19;
  static constexpr int kDataWords = kSoftwareVersion - 5;
};

// 1102: measurements.
struct Words1102 : OutputWords {
  static constexpr int kTimeLow = 9;    // two words
  static constexpr int kTimeHigh = 11;  // two words
  static constexpr int kClockBias = 18;  // three words
  static constexpr int kClockDrift = 21;  // two words
  static constexpr int kTemperatureCount = 23;
  // Channel c (0-11): 19 words from its first.
  static constexpr int kFirstChannel = 26;
  static constexpr int kChannelWords = 19;
  static constexpr int channel(int c) { return kFirstChannel + kChannelWords * c; }
  static constexpr int kCsw1 = 0;
  static constexpr int kCsw2 = 1;
  static constexpr int kSatellite = 2;
  static constexpr int kPower = 3;
  static constexpr int kPseudoRange = 4;   // three words
  static constexpr int kCarrierPhase = 7;  // three words
  static constexpr int kRangeRate = 10;    // two words
  // The SVD extraction's words: the index (0-9) of the channel's first subframe word in this
  // message, in the word before its block, and two subframe words (32 bits each) from word 14.
  static constexpr int kSubframeIndex = -1;
  static constexpr int kSubframeWords = 14;
  static constexpr int kDataWords = 247;
  // Metres per count of the pseudo-range, carrier phase and clock bias; metres per second per
  // count of the range rate and clock drift. A channel at this power or less is not tracking.
  static constexpr double kRangeUnit = 1.7041228261405195e-7;
  static constexpr double kRateUnit = 8.520614130702597e-6;
  static constexpr int16_t kWeakPower = 375;
};

// 1108: UTC time.
struct Words1108 : OutputWords {
  static constexpr int kUtcSeconds = 14;  // two words
  static constexpr int kStatus = 19;
  static constexpr int kDataWords = kStatus + 1 - 5;
};

// 1110: frequency-standard parameters, from word 8 on.
struct Words1110 : OutputWords {
  static constexpr int kParameters = 8;
};

// 1117: flash programming progress.
struct Words1117 : OutputWords {
  static constexpr int kPercent = 9;
  static constexpr int kDataWords = kPercent - 5;
};

// 1130: serial port settings, six words a port.
struct Words1130 : OutputWords {
  static constexpr int kFirstPort = 9;
  static constexpr int kPortWords = 6;
  static constexpr int port(int p) { return kFirstPort + kPortWords * p; }  // p 0 or 1
  static constexpr int kDataBitsCode = 0;
  static constexpr int kStopBitsCode = 1;
  static constexpr int kParityIndex = 2;
  static constexpr int kRateIndex = 3;
  static constexpr int kCustom = 4;  // two words
  static constexpr int kDataWords = kFirstPort + kPortWords * 2 - 1 - 5;
};

// 1135: EEPROM update: the data identifier in the low byte, the satellite in the high byte.
struct Words1135 : OutputWords {
  static constexpr int kIdentifier = 9;
  static constexpr int kDataWords = kIdentifier - 5;
};

// 1136: EEPROM status.
struct Words1136 : OutputWords {
  static constexpr int kStatusBits = 9;
  static constexpr int kAlmanacFailures = 10;  // two words each from here
  static constexpr int kFailures = 12;
  static constexpr int kAlmanacStatus = 14;
  static constexpr int kStatus = 16;
  static constexpr int kDataWords = kStatus + 1 - 5;
};

// 1160: frequency-standard table: its header from word 8, its entries from word 14.
struct Words1160 : OutputWords {
  static constexpr int kHeader = 8;
  static constexpr int kEntries = 14;
};

// 1170: heading and steering.
struct Words1170 : OutputWords {
  static constexpr int kStatus = 9;
  static constexpr int kHeadingRate = 10;
  static constexpr int kSteering = 11;
  static constexpr int kDataWords = kSteering - 5;
};

// 1171: speed and travel.
struct Words1171 : OutputWords {
  static constexpr int kSpeed = 9;
  static constexpr int kTravel = 10;
  static constexpr int kStatus = 11;
  static constexpr int kDataWords = kStatus - 5;
};

// 1190: error report.
struct Words1190 : OutputWords {
  static constexpr int kClassIndex = 9;
  static constexpr int kErrorNumber = 10;
  static constexpr int kCenv = 11;
  static constexpr int kPc = 12;
  static constexpr int kDataWords = kPc - 5;
};

// 1180: flash upload status, in the first data word (no time tag).
struct Words1180 {
  static constexpr int kStatus = 6;
};

// The receiver's echo of a command: its option bits in word 7.
struct CommandEchoWords {
  static constexpr int kOptions = 7;
};

// The commands the program sends, in frame words too. A command's record (binproto/
// message_records.h) holds its data words from word 6, so a field's record index is
// record_word(its frame word).
constexpr size_t record_word(int frame_word) { return static_cast<size_t>(frame_word - 6); }

// Every command carries its option bits in word 7.
struct CommandWords {
  static constexpr int kOptions = 7;
};

// A log request (a query with the connect and timing flags): trigger, offset and interval.
struct LogRequestWords {
  static constexpr int kTrigger = 6;
  static constexpr int kOffset = 7;
  static constexpr int kInterval = 8;
};

// 1200: time and position initialisation.
struct Words1200 : CommandWords {
  static constexpr int kDay = 11;
  static constexpr int kMonth = 12;
  static constexpr int kYear = 13;
  static constexpr int kHour = 14;
  static constexpr int kMinutes = 15;
  static constexpr int kSeconds = 16;
  static constexpr int kLatitude = 17;     // two words each, 1e-8 rad
  static constexpr int kLongitude = 19;
  static constexpr int kAltitude = 21;     // two words, cm
  static constexpr int kGroundSpeed = 23;  // two words, cm/s
  static constexpr int kCourse = 25;       // mrad
  static constexpr int kClimbRate = 26;    // cm/s
};

// 1210: user datum definition.
struct Words1210 : CommandWords {
  static constexpr int kNumber = 7;
  static constexpr int kSemiMajorAxis = 8;  // two words, whole metres
  static constexpr int kAxisFraction = 10;  // 1e-4 m
  static constexpr int kInverseFlattening = 11;  // whole part
  static constexpr int kFlatteningFraction = 12;  // two words, 1e-9
  static constexpr int kDx = 14;  // two words each, cm
  static constexpr int kDy = 16;
  static constexpr int kDz = 18;
};

// 1212: elevation mask (mrad).
struct Words1212 : CommandWords {
  static constexpr int kMask = 7;
};

// 1213: satellite selection: the enable masks of satellites 1-16 and 17-32.
struct Words1213 : CommandWords {
  static constexpr int kSelectionLow = 7;
  static constexpr int kSelectionHigh = 8;
  static constexpr int kStore = 9;  // 1: keep the list in non-volatile storage
};

// 1214: DGPS control.
struct Words1214 : CommandWords {
  static constexpr int kTimeout = 8;
};

// 1216: cold start control; bit 0 of the options turns cold start off.
struct Words1216 : CommandWords {
  static constexpr int kTimeout = 8;
};

// 1217: navigation validity: the A and D flags in the options.
struct Words1217 : CommandWords {
  static constexpr int kMinimumSatellites = 8;
  static constexpr int kMaxEhpe = 9;   // two words, cm
  static constexpr int kMaxEvpe = 11;  // two words, cm
};

// 1219: altitude input.
struct Words1219 : CommandWords {
  static constexpr int kAltitude = 8;   // two words, cm
  static constexpr int kDeviation = 10;  // two words, cm
};

// 1220: platform type.
struct Words1220 : CommandWords {
  static constexpr int kPlatform = 7;
};

// 1270: dead-reckoning initialisation: the seven dead-reckoning settings from word 7.
struct Words1270 : CommandWords {
  static constexpr int kSettings = 7;
};

// 1304: factory test reset: the confirmation word.
struct Words1304 {
  static constexpr int kConfirmation = 6;
};

// 1330: serial port settings: which ports in the options, then six words a port.
struct Words1330 : CommandWords {
  static constexpr int port(int p) { return 8 + 6 * p; }  // p 0 (port 1) or 1 (port 2)
  static constexpr int kDataBits = 0;   // less 7
  static constexpr int kStopBits = 1;   // less 1
  static constexpr int kParityCode = 2;
  static constexpr int kBaudCode = 3;
  static constexpr int kPreScale = 4;
  static constexpr int kPostScale = 5;
};

// 1351: differential corrections: word 6 is 0, the correction bytes follow, two a word.
struct Words1351 {
  static constexpr int kCorrections = 7;
};

// 1331: protocol switch.
struct Words1331 : CommandWords {
  static constexpr int kNmea = 8;  // 1: NMEA from the next second
};
