// The app on a simulated desktop described by a scene file
// (docs/SCENES.md): `GLIMMERPOD_SCENE=scene.json scene-viewer`, or
// `make scene SCENE=scene.json`. The same program as `glimmerpod`, with the
// simulated desktop added to its start table; the program itself never
// carries the simulator.
#include "app/program/ProgramMain.h"
#include "tools/scene-viewer/SceneDesktops.h"

int main(int argc, char** argv) { return gp::programMain(argc, argv, gp::sceneViewerDesktops()); }
