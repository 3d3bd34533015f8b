// The records of the received navigation, channel, satellite and settings messages and the
// flag variables they share.
#pragma once

struct NavRecords {};
