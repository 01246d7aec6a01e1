// The trainer's drill is compiled into the program, not the library; the
// agent benchmark runs the very same code.
#include "program/adaptive_shot_speed.cpp"
#include "program/dastel_trainer.cpp"
#include "program/drill_options.cpp"
#include "program/progress_line.cpp"
