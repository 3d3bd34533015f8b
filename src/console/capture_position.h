// The capture byte count field (row 42, column 63): "BYTES: %ld" with the capture file's
// position while recording or playing back.
//
// The loop marks the field after every byte it takes and writes it when the screen can next be
// seen (the screen is presented, a pass finds no byte or stops on the pause flag, a key is
// handled, the playback file is closed), so a fast playback does not format the field once per
// byte or frame; whenever the screen is looked at it holds what writing it on every pass would
// have left.
#pragma once

#include <cstddef>
#include <cstdio>

#include "vestor.h"

// Columns 63-78 of row 42.
constexpr size_t kCaptureCountWidth = 16;

// The capture file's current position in bytes from its start: the bytes read during a
// playback, the bytes written while recording; -1 when there is no capture file. Inline: it is
// noted after every frame.
inline long capture_file_position(Vestor& v) {
  if (v.shell.capture_file == nullptr) return -1;
  // Asking a stream its position costs a system call; a playback counts its bytes instead.
  if (v.shell.playback) return static_cast<long>(v.shell.playback_position);
  return std::ftell(v.shell.capture_file);
}

// Marks the field for writing (main loop, after each byte while recording or playing back).
inline void mark_capture_position(Vestor& v) { v.shell.capture_position_marked = true; }
// Writes the field now when it is marked.
void show_capture_position(Vestor& v);

// Brings the display up to date: writes a marked capture position, hands what the capture and
// extraction files hold in their buffers to the system, then presents the screen.
void present_screen(Vestor& v);
