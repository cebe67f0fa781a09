// The floor of the status hook's helper: a program that does nothing, linked
// the way glimmerpod-hook is (static), put beside the wrapper script in the
// helper's place. What the wrapper costs with it is the wrapper's own floor.
int main() { return 0; }
