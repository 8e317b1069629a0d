// The statement forms of world text that carry many numbers: the twelve
// layouts of Triangle and Line statements and the ten forms of a Frame.
// Each text is followed by WDB_PARSE_PADDING readable bytes after its zero.
#pragma once

#include "Homogeneous.h"
#include "WDB_Line_List.h"
#include "WDB_Tri_List.h"

// The text after the keyword "triangle". The letters p, n, c and t found
// anywhere in it choose the layouts tried (per-corner colours before one
// colour); positions are multiplied by `unit`. `coloured` tells whether a c
// part was given.
bool wdb_parse_triangle(const char* text, float unit, WDB_Triangle& out, bool& coloured);

// The same for the text after the keyword "line".
bool wdb_parse_line(const char* text, float unit, WDB_Line& out, bool& coloured, bool& lighted,
                    bool& textured);

// The text after the first word of a Frame statement: m with twelve numbers,
// or the parts s, sh, r and t in the orders the format allows, composed as
// S·H·Rz·Ry·Rx·T with angles in degrees.
bool wdb_parse_frame(const char* text, HFrame& out);
