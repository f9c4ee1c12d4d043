// The leak run keeps every library loaded until the process ends. The GL
// driver and Qt's plugins are unloaded at exit, before the leak report is
// made; what they still held would then be reported from "<unknown module>"
// and no suppression could name it. Defined in the executable, this dlclose
// comes before the C library's for every library of the process.
extern "C" int dlclose(void*) { return 0; }
