// The built-in pictures, packed into the program and unpacked the first time
// each is drawn, and the about box that shows the logo.
#pragma once

// Unpacked size in bytes (the big-endian header).
unsigned DecompressedSize(const unsigned char *packed);
// 1 on success, 0 for damaged data; out holds DecompressedSize bytes.
int DecompressData(const unsigned char *packed, unsigned char *out);

void DrawLogo(int x, int y);
void DrawOpenEye(int x, int y);
void DrawDimOpenEye(int x, int y);
void DrawClosedEye(int x, int y);
void DrawDimClosedEye(int x, int y);

void ShowProgramInfo();
void PopInfoWindow();
