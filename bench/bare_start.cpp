// Starts and ends at once: the cost of a bare Wine process, which every run of the installer
// pays before its own work. A GUI program, as the installer is.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return 0; }
