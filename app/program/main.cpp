// Entry of the tray app (ProgramMain.h), on the desktops it knows.
#include "app/desktops/Integrations.h"
#include "app/program/ProgramMain.h"

int main(int argc, char** argv) { return gp::programMain(argc, argv, gp::appDesktops()); }
