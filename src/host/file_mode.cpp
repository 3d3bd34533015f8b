/*
 * Changes the mode through the stream's descriptor; a null stream gives false.
 */
#include "host/file_mode.h"

#include <sys/stat.h>

bool restrict_to_owner(std::FILE* f) {
  return f != nullptr && fchmod(fileno(f), S_IRUSR | S_IWUSR) == 0;
}
