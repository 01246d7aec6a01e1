// The fuzz entries replayed here run the program's drill, which is compiled
// into the program, not the library.
#include "program/dastel_trainer.cpp"
