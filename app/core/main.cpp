// Entry of the menu-bar app. Reads no arguments.
#include <cstdio>

int main() {
  std::puts("glimmerpod: starting");
  return 0;
}
