// Entry of the installer. Reads no arguments; its modes come from the environment.
#include <cstdio>

int main() {
  std::puts("glimmerpod-installer: starting");
  return 0;
}
