// State of the data presentation subsystem: the message counters and what the pages keep
// between messages.
#pragma once

struct DisplayState {};
