// Numbers as printf's "%f" and "%d" write them, made without printf: a
// scene file of the ray tracer holds millions of them.
#pragma once

namespace YqlFixedText {

// The most characters appendFixed writes (a float's whole part has at most
// 39 digits).
const int FIXED_MAX = 48;

// Appends v as "%f" writes it (six decimals, rounded half to even as printf
// rounds) and returns the end; no terminating zero.
char* appendFixed(char* at, float v);
// Appends n as "%d" writes it.
char* appendInt(char* at, int n);
// Appends the text without its terminating zero.
char* appendText(char* at, const char* text);

}  // namespace YqlFixedText
