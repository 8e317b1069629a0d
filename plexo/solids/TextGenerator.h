// The " Text generator" window: text typed in one of five outline typefaces
// ("Bold", "Italic", "Solid"), a preview, and "Generate", which adds the
// letters to the current object standing on the construction grid.
#pragma once

struct Window;
struct OutlineFont;

extern Window *TextGenerator;
extern int TextGeneratorOpened, TextGenX, TextGenY;
extern OutlineFont *CurrentFont;
extern int FontFamily, LoadedFamily, Bold, Italic, Solid;
extern char GeneratorText[1001];

void OpenTextGenerator();
void LoadCurrentFont();
// The file name of the chosen font ("HelveticaBoldItalic").
const char *CurrentFontName();
void TextReturn();
void GenerateText();
// The generation itself: the text in the font, as wide as twice `square`,
// placed by the grid matrix. 0 when the text has no width in the font.
int GenerateTextWith(const OutlineFont *font, const char *text, int solid, const double grid[16],
                     double square);
double TextWidth(const OutlineFont *font, const char *text);

// Locked out while a modal tool runs (StoreHooks.LockCompanionWindows).
void DisableTextGenerator();
void EnableTextGenerator();
