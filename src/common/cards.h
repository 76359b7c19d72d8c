// The free-field card parser: every card of the deck except the comment
// cards. A card is 80 columns: a two-letter mnemonic in columns 1-2, then
// numeric fields separated by blanks or commas; "!" ends the card.
#pragma once
#include <cstdio>
#include <string>

namespace orv {

// A program-control card: four integers and six reals. At the end of the
// file: mnemonic "EN", every field 0.
void readmn(std::FILE* file, char mnemonic[2], int& i1, int& i2, int& i3, int& i4,
            double& f1, double& f2, double& f3, double& f4, double& f5, double& f6);

// A geometry card: two integers and seven reals. At the end of the file:
// mnemonic "GE", every field 0.
void readgm(std::FILE* file, char mnemonic[2], int& i1, int& i2, double& f1, double& f2,
            double& f3, double& f4, double& f5, double& f6, double& f7);

// Reads one record, upper-cased, into the mnemonic, intval[1..numint] and
// reaval[1..numrea] (fields not on the card are 0). ieof: 0 for a record
// read, -1 at the end of the file (mnemonic blank, every field 0). On a WG
// or GF card the first integer field that begins with neither "0" nor "1"
// names the numerical Green's function file (ngfnam.ngfile). A malformed
// card writes its message and the record to the report and stops with
// "CARD ERROR".
void parsit(std::FILE* file, int numint, int numrea, char mnemonic[2], int* intval,
            double* reaval, int& ieof);

// outtext = intext with 32 subtracted from every character code of 96 or
// more (so a-z become A-Z); length = the length of intext.
void upcase(const std::string& intext, std::string& outtext, int& length);

}  // namespace orv
