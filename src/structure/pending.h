// Routines this folder calls whose owners have not landed them yet (weak
// stubs in pending.cpp until their own headers land).
#pragma once
#include <cstdio>

namespace orv {

// Card parser: one geometry card (two integers, seven reals) from the deck;
// "GE" with every field 0 at the end of the deck.
void readgm(std::FILE* file, char mnemonic[2], int& i1, int& i2, double& f1, double& f2,
            double& f3, double& f4, double& f5, double& f6, double& f7);

// Angle of the point (x, y) in radians, 0 when both are exactly 0.
double atgn2(double y, double x);
// Segment number of the ipos-th segment of tag jtag (jtag 0: ipos itself).
int isegno(int jtag, int ipos);

}  // namespace orv
