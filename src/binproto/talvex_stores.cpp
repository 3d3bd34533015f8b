/*
 * Defines the four message stores, which take a frame and do nothing with it.
 */
#include "binproto/talvex_stores.h"

#include "vestor.h"

void store_almanac_message(Vestor&, FrameView) {}
void store_frequency_parameters(Vestor&, FrameView) {}
void store_frequency_table(Vestor&, FrameView) {}
void flash_upload_status(Vestor&, FrameView) {}
