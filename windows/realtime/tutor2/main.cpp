#include "Tutor2.h"

static CDemoApp theApp(tutor2Program());

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
