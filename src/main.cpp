// The vestor program: builds the host for a real terminal and serial devices and runs the
// main loop.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::puts("V 4.90");
      return 0;
    }
  }
  std::fputs("vestor: the terminal host is not built yet\n", stderr);
  return 1;
}
