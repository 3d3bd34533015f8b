// The word numbers of the KORVANE binary messages the receiver sends, one layout a message:
// frame words counted from 1 (word 6 the first data word). The handlers and pages, the
// simulator's message builders and the test frames all read them here. Real fields are
// KorvaneFloat32 (two words) or KorvaneFloat48 (three words); long fields are two words, the
// low half first.
#pragma once

// Messages 103 and 153, the navigation solution: the words are those of 103; 153 carries every
// field kRangesShift words later, except its two clock fields.
struct KorvaneNavigationWords {
  static constexpr int kRangesShift = 2;  // 153
  static constexpr int kTimeOfWeek = 6;   // float48, seconds
  static constexpr int kGpsWeek = 9;
  static constexpr int kTimeValid = 10;
  static constexpr int kUtcTime = 11;  // float48, seconds of the day
  static constexpr int kDay = 14;
  static constexpr int kMonth = 15;
  static constexpr int kYear = 16;
  static constexpr int kTimeTag = 17;  // long
  static constexpr int kEcef = 19;     // X, Y, Z: float48 each
  static constexpr int kVelocityEast = 28;   // float32 each, m/s
  static constexpr int kVelocityNorth = 30;
  static constexpr int kVelocityUp = 32;
  static constexpr int kLatitude = 34;   // float48, radians
  static constexpr int kLongitude = 37;  // float48, radians
  static constexpr int kHeight = 40;     // float32, metres
  static constexpr int kDilutions = 42;  // HDOP, VDOP, PDOP, TDOP, GDOP: x 0.01
  // Channel c (1-5): two words.
  static constexpr int channel(int c) { return 45 + 2 * c; }
  static constexpr int kClockDrift = 61;  // bits 0-8 a signed number, x 0.1
  static constexpr int kPowerMode = 62;   // bit 0: FULL
  static constexpr int kStatus = 63;      // navigation status, satellites, FOM
  // 153 only, not shifted: float32 each.
  static constexpr int kClockBias153 = 66;
  static constexpr int kClockDrift153 = 68;
  static constexpr int kDataWords103 = 58;
  static constexpr int kDataWords153 = 64;
};

// 101: built-in test results.
struct Korvane101Words {
  static constexpr int kSummary = 6;
  static constexpr int kRom = 7;
  static constexpr int kRam = 8;
  static constexpr int kChannelBits = 9;  // and 12, 13: a bit a channel in each byte
  static constexpr int kEeprom = 10;
  static constexpr int kInterrupts = 11;
  static constexpr int kCounts = 14;  // four words
  static constexpr int kIdentification = 18;  // two characters
  static constexpr int kOptions = 19;  // two characters; bits 0-2 the options
  static constexpr int kVersion = 20;  // float32
  static constexpr int kDataWords = 16;
};

// 102: visible satellites.
struct Korvane102Words {
  static constexpr int kTimeTag = 6;  // long
  static constexpr int kCount = 12;
  // Satellite j (0-11): its number, elevation and azimuth (float32, radians).
  static constexpr int satellite(int j) { return 13 + 5 * j; }
  static constexpr int kPrn = 0;
  static constexpr int kElevation = 1;
  static constexpr int kAzimuth = 3;
  static constexpr int kDataWords = 67;
};

// 104: almanac record.
struct Korvane104Words {
  static constexpr int kValid = 6;
  static constexpr int kTimeTag = 7;  // long
  static constexpr int kRecord = 13;  // 34 words, kept in the upload message 205
  static constexpr int kSatellite = 13;
  static constexpr int kReferenceWeek = 16;
  static constexpr int kDataWords = 41;
};

// 105: almanac header.
struct Korvane105Words {
  static constexpr int kRecords = 6;
  static constexpr int kDataWords = 1;
};

// 106: differential status.
struct Korvane106Words {
  static constexpr int kStatus = 6;
  static constexpr int kStation = 8;
  static constexpr int kSequence = 9;  // bits 13-15 the sequence, 0-12 the Z count
  static constexpr int kHealth = 10;
  static constexpr int kHorizontalError = 11;  // x 0.001
  static constexpr int kVerticalError = 12;    // x 0.001
  // Channel j (0-4): its correction word.
  static constexpr int channel(int j) { return 16 + 2 * j; }
  static constexpr int kStatus2 = 40;
  static constexpr int kDataWords = 35;
};

// 107: power management.
struct Korvane107Words {
  static constexpr int kTimeTag = 7;  // long
  static constexpr int kFullPower = 8;
  static constexpr int kRate = 10;
  static constexpr int kAcquisitionTimeout = 11;
  static constexpr int kLowPowerTimeout = 12;
  static constexpr int kDataWords = 7;
};

// 111: channel measurements.
struct Korvane111Words {
  static constexpr int kFlags = 6;
  static constexpr int kTimeTag = 9;  // long
  // Group i (0-4): its status word, the pseudo range (float48) and the range rate (float32).
  static constexpr int group(int i) { return 21 + 7 * i; }
  static constexpr int kGroupStatus = 0;
  static constexpr int kPseudoRange = 1;
  static constexpr int kRangeRate = 4;
  static constexpr int kDataWords = 51;
};

// 112: ephemeris received.
struct Korvane112Words {
  static constexpr int kTimeTag = 6;  // long
  static constexpr int kSatellite = 10;
  static constexpr int kDataWords = 30;
};

// 113: ionosphere and UTC data received.
struct Korvane113Words {
  static constexpr int kDataWords = 20;
};

// 117: serial port settings.
struct Korvane117Words {
  static constexpr int kValid = 6;
  static constexpr int kRateCode = 7;
  static constexpr int kParityCode = 8;
  static constexpr int kStopBits = 9;
  static constexpr int kDataBits = 10;
  static constexpr int kDataWords = 5;
};

// The commands the program sends. Their frames start with begin_binary_frame, given the whole
// frame's length in words (kFrameWords: the header, the data and the data checksum).

// 201: initialisation; word 6 the control word.
struct Korvane201Words {
  static constexpr int kControl = 6;
  static constexpr int kLatitude = 16;   // float48, radians
  static constexpr int kLongitude = 19;  // float48, radians
  static constexpr int kAltitude = 22;   // float32, metres
  static constexpr int kVelocityEast = 24;  // float32 each, m/s
  static constexpr int kVelocityNorth = 26;
  static constexpr int kVelocityUp = 28;
  // The time: hour, minutes, seconds, day, month, year, a word each.
  static constexpr int kHour = 30;
  static constexpr int kMinutes = 31;
  static constexpr int kSeconds = 32;
  static constexpr int kDay = 33;
  static constexpr int kMonth = 34;
  static constexpr int kYear = 35;
  static constexpr int kFrameWords = 36;
};

// 204: the altitude.
struct Korvane204Words {
  static constexpr int kAltitude = 6;  // float32, metres
  static constexpr int kFrameWords = 8;
};

// 208: satellite selection: 3 in the low byte of word 6, the elevation mask code in its high
// byte, then the enable mask of satellites 1-16 and 17-32.
struct Korvane208Words {
  static constexpr int kMask = 6;
  static constexpr int kSelectionLow = 7;
  static constexpr int kSelectionHigh = 8;
  static constexpr int kFrameWords = 9;
};

// 209: DGPS control.
struct Korvane209Words {
  static constexpr int kControl = 6;
  static constexpr int kEnable3d = 7;
  static constexpr int kReset3d = 8;
  static constexpr int kTimeout3d = 9;
  static constexpr int kStatusInterval = 10;
  static constexpr int kMode2d = 12;
  static constexpr int kRtcmType5 = 13;
  static constexpr int kFrameWords = 14;
};

// 210: differential corrections, the correction bytes two a word from word 6.
struct Korvane210Words {
  static constexpr int kCorrections = 6;
};

// 211: power management.
struct Korvane211Words {
  static constexpr int kControl = 6;
  static constexpr int kRate = 7;
  static constexpr int kAcquisitionTimeout = 8;
  static constexpr int kLowPowerTimeout = 9;
  static constexpr int kFrameWords = 12;
};

// 213: output request: word 6 the kind of output (111, 112, 113), then its words.
struct Korvane213Words {
  static constexpr int kKind = 6;
  static constexpr int kOptions = 7;
  static constexpr int kPseudoRanges = 8;  // long: non-zero turns the pseudo ranges on
  static constexpr int kCorrections = 10;
  static constexpr int kFrameWords = 13;
};

// 217: the receiver's auxiliary port.
struct Korvane217Words {
  static constexpr int kBaudCode = 8;
  static constexpr int kParityCode = 9;
  static constexpr int kStopBits = 10;
  static constexpr int kDataBits = 11;
  static constexpr int kFrameWords = 13;
};
