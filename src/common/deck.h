// The input deck that every card reader shares.
#pragma once
#include <cstdio>
#include <string>

namespace orv {

// The input deck bound at start-up, read strictly forward (null before).
std::FILE* deck_file();
// Binds the deck to the named file; false when it cannot be opened.
bool deck_open(const std::string& path);
// Tests: binds the deck to this text.
void deck_from_text(const std::string& text);

// Next record of the file without its line end (a trailing carriage return
// is dropped too, so CRLF decks read like LF decks); false at the end of the
// file. A read error other than the end ends the run through fail_io.
bool read_record(std::FILE* file, std::string& line);
// read_record on the deck.
bool deck_read_line(std::string& line);

}  // namespace orv
