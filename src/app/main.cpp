#include "app/Program.h"

// There is no command line: arguments are ignored.
int main() { return RunTessaly(); }
