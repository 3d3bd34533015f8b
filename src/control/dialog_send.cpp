#include "control/dialog_send.h"

#include "binproto/command_send.h"
#include "vestor.h"

void send_dialog_command(Vestor& v, uint16_t number) {
  if (send_talvex_command(v, number) == 1) v.dialogs.command_sent = true;
}
