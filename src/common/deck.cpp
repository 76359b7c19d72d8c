// The input deck that every card reader shares, read strictly forward.
#include "common/deck.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "common/report.h"

namespace orv {
namespace {

std::FILE* deck = nullptr;
std::string deck_text;  // the text a deck_from_text deck reads from memory

}  // namespace

std::FILE* deck_file() { return deck; }

bool deck_open(const std::string& path) {
  if (path.empty()) return false;
  // A directory opens for reading but has no records: not a deck.
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return false;
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return false;
  if (deck) std::fclose(deck);
  deck = f;
  return true;
}

void deck_from_text(const std::string& text) {
  if (deck) std::fclose(deck);
  deck = nullptr;
  // Read from memory (no file per deck: the fuzz target runs millions);
  // an empty text cannot be opened that way and gets an empty file.
  deck_text = text;
  std::FILE* f = deck_text.empty() ? std::tmpfile()
                                   : fmemopen(&deck_text[0], deck_text.size(), "r");
  if (!f) fail_io("orvsolve: the deck text cannot be read");
  deck = f;
}

bool read_record(std::FILE* file, std::string& line) {
  line.clear();
  if (!file) return false;
  int c;
  bool any = false;
  while ((c = std::getc(file)) != EOF) {
    any = true;
    if (c == '\n') break;
    line += char(c);
  }
  if (c == EOF && std::ferror(file)) fail_io("orvsolve: read error on the input deck");
  if (!any) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

bool deck_read_line(std::string& line) { return read_record(deck, line); }

}  // namespace orv
