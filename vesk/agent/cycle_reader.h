#ifndef VESK_AGENT_CYCLE_READER_H
#define VESK_AGENT_CYCLE_READER_H

namespace vesk {

// Reads the time of a message in its usual form "(word cycle": a word of 1
// to 127 visible ASCII characters right after "(", ASCII blanks, then an
// optionally signed cycle of at most 18 digits. It claims only that form,
// and there it reads what the sscanf pattern "(%127s %ld " reads, without
// that pattern's pass over the whole message; for anything else it returns
// false and the caller keeps to sscanf.
bool readHeadCycle(const char * msg, long * cycle);

}  // namespace vesk

#endif
