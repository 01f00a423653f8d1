// The one source of the targets that make the precompiled headers (cmake/TalloraLibrary.cmake):
// they are compiled, never run.
int main() { return 0; }
