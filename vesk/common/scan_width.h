#ifndef VESK_COMMON_SCAN_WIDTH_H
#define VESK_COMMON_SCAN_WIDTH_H

// The width of a sscanf conversion as text, for writing it into a pattern:
// "%" VESK_SCAN_WIDTH(HEAD_WIDTH) "s". A buffer of WIDTH + 1 chars and the
// pattern then come from one number and cannot drift apart.
#define VESK_SCAN_WIDTH_TEXT(width) #width
#define VESK_SCAN_WIDTH(width) VESK_SCAN_WIDTH_TEXT(width)

#endif
