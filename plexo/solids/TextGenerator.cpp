/*
 * Runs the window where text is typed and a font chosen, draws a scrolling preview, and builds the
 * text as polygons in the current object. The input field edits GeneratorText, the buttons and
 * checks set the font options, and LoadCurrentFont turns those into CurrentFont, which preview and
 * generation both read. CurrentFont can be null, so its users test it first. Measuring, preview
 * and generation skip the same characters, which keeps scroll range and centring in step with what
 * is drawn.
 */
#include "solids/TextGenerator.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "irisgl/gl.h"
#include "toolkit/Settings.h"
#include "toolkit/DisplayServices.h"
#include "toolkit/Gadgets.h"
#include "toolkit/MessageWindows.h"
#include "toolkit/Messages.h"
#include "toolkit/ProgramState.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "solids/OutlineFonts.h"
#include "solids/VertexWelder.h"
#include "store/Accessors.h"
#include "store/ObjectServices.h"
#include "store/Storage.h"
#include "store/Structure.h"
#include "store/CleanUp.h"
#include "views/Board.h"
#include "store/DisplaySettings.h"
#include "views/GridServices.h"
#include "views/MainWindow.h"
#include "toolkit/Maths.h"
#include "views/Projection.h"

Window *TextGenerator = nullptr;
int TextGeneratorOpened = 0, TextGenX = 0, TextGenY = 0;
OutlineFont *CurrentFont = nullptr;
// LoadedFamily is the family last loaded; -1 matches no button and so forces the next
// LoadCurrentFont to read the file.
int FontFamily = 0, LoadedFamily = -1, Bold = 0, Italic = 0, Solid = 1;
// Holds the 1000 characters the input field allows, plus the terminator.
char GeneratorText[1001] = "";

namespace {

int enabled = 1;
Gooey *textInput = nullptr;
Gooey *preview = nullptr;
const int Symbol = 3;

// Points at a local of GenerateTextWith while that runs and is null otherwise, when corners get
// plain new vertices.
VertexWelder *welder = nullptr;

// A font holds the codes 0 to 127.
bool InFont(char c) { return static_cast<unsigned char>(c) < 128; }

Polygon *AddTransformedPolygon(const double (*points)[3], const double *m, int n) {
  PolygonBead *beads = nullptr;
  for (int i = 0; i < n; ++i) {
    double p[3];
    TransformCoordinate(points[i], m, p);
    AddPolygonBead(&beads, welder ? welder->At(p) : AddVertex(p[0], p[1], p[2]));
  }
  return AddPolygon(beads, nullptr);
}

// The back of a solid letter uses the same triangles; swapping two corners reverses the winding so
// that it faces the other way.
void AddGlyphFaces(const Glyph &g, double pen, const double *m, int reversed, double depth) {
  for (GlyphTriangle *t = g.Triangles; t; t = t->Next) {
    double p[3][3] = {{pen + t->x1, t->y1, depth}, {pen + t->x2, t->y2, depth}, {pen + t->x3, t->y3, depth}};
    if (reversed) std::swap(p[1], p[2]);
    AddTransformedPolygon(p, m, 3)->Lighting = Lit;
  }
}

// Joins the outline at depth -0.1 to the outline at 0.1, the depths GenerateTextWith gives the two
// faces, so the solid closes.
void AddGlyphSides(const Glyph &g, double pen, const double *m) {
  for (GlyphEdge *e = g.Edges; e; e = e->Next) {
    double p[4][3] = {{pen + e->x1, e->y1, -0.1},
                      {pen + e->x2, e->y2, -0.1},
                      {pen + e->x2, e->y2, 0.1},
                      {pen + e->x1, e->y1, 0.1}};
    AddTransformedPolygon(p, m, 4)->Lighting = e->SmoothEdge ? Smooth : Lit;
  }
}

void ConfigureTextPreview(Gooey *node) {
  // 60 * 0.9 is 54 pixels per glyph unit and has to agree with `unit` in DrawTextPreview. A text
  // 10 units wide gives an extent of 540.
  int extent = int(TextWidth(CurrentFont, GeneratorText) * 60 * 0.9);
  ConfigureScroll(node, 8, 46, 700, 88, extent, 0);
}

void DrawTextPreview(int x, int y, int width, int height, int offset, int) {
  if (!CurrentFont) return;
  viewport(short(x), short(x + width - 1), short(y), short(y + height - 1));
  cpack(0);
  clear();
  pushmatrix();
  // The half-pixel shift puts whole coordinates on pixel centres, so window positions can be used
  // directly.
  ortho2(float(x) - 0.5f, float(x + width) - 0.5f, float(y) - 0.5f, float(y + height) - 0.5f);
  backface(TRUE);
  const double unit = 54;
  double pen = x - offset, base = y + 15;
  for (const char *c = GeneratorText; *c; ++c) {
    if (!InFont(*c)) continue;
    const Glyph &g = CurrentFont->Glyphs[int(*c)];
    double a = g.Advance * unit;
    // Glyphs wholly outside the pane are not drawn, but the pen still advances past them.
    if (pen + a > 0 && pen < x + width) {
      if (Solid) {
        cpack(0x808080);
        // Imitates depth by stretching outline edges into grey strips, shifted 3.78 pixels right
        // and 2.7 up. Backface removal drops the strips that face away, and the white letter is
        // drawn over the rest.
        double ox = 0.07 * unit, oy = 0.05 * unit;
        for (GlyphEdge *e = g.Edges; e; e = e->Next) {
          float q[4][2] = {{float(pen + e->x2 * unit), float(base + e->y2 * unit)},
                           {float(pen + e->x1 * unit), float(base + e->y1 * unit)},
                           {float(pen + e->x1 * unit + ox), float(base + e->y1 * unit + oy)},
                           {float(pen + e->x2 * unit + ox), float(base + e->y2 * unit + oy)}};
          bgnpolygon();
          for (auto &v : q) v2f(v);
          endpolygon();
        }
      }
      cpack(0xffffff);
      for (GlyphTriangle *t = g.Triangles; t; t = t->Next) {
        float q[3][2] = {{float(pen + t->x1 * unit), float(base + t->y1 * unit)},
                         {float(pen + t->x2 * unit), float(base + t->y2 * unit)},
                         {float(pen + t->x3 * unit), float(base + t->y3 * unit)}};
        bgnpolygon();
        for (auto &v : q) v2f(v);
        endpolygon();
      }
    }
    pen += a;
  }
  backface(FALSE);
  popmatrix();
  VanillaView();
}

void FontFamilyChosen() { LoadCurrentFont(); }

void FontOptionChanged(int which) {
  if (which == 2) {
    DirtyCurrentWindow();
    return;
  }
  // Bold and italic change the font file but not the family, so without this LoadCurrentFont would
  // return early.
  LoadedFamily = -1;
  LoadCurrentFont();
}

void TextGeneratorClosed() {
  FreeFontTable(CurrentFont);
  CurrentFont = nullptr;
  int32_t x, y;
  getorigin(&x, &y);
  TextGenX = x, TextGenY = y;
  TextGeneratorOpened = 1;
  TextGenerator = nullptr;
  textInput = preview = nullptr;
}

// Typing changes the preview's extent.
int TextKeys(int *key, int cursor, const char *text) {
  int accepted = AsciiFilter(key, cursor, text);
  if (TextGenerator) DirtyWindow(TextGenerator);
  return accepted;
}

}  // namespace

// Adds up the advances in glyph units. A null font, or text with no character in the font, gives
// 0.
double TextWidth(const OutlineFont *font, const char *text) {
  if (!font) return 0;
  double width = 0;
  for (const char *c = text; *c; ++c)
    if (InFont(*c)) width += font->Glyphs[int(*c)].Advance;
  return width;
}

// The same messages label the family buttons and name the font files, so changing their text
// changes which file is opened. The result lives in a static buffer that the next call overwrites.
const char *CurrentFontName() {
  static char name[64];
  snprintf(name, sizeof name, "%s%s%s", msg(134 + FontFamily), FontFamily != Symbol && Bold ? msg(139) : "",
           FontFamily != Symbol && Italic ? msg(140) : "");
  return name;
}

void LoadCurrentFont() {
  if (LoadedFamily == FontFamily) return;
  if (MainWindow) DisableWindow(MainWindow);
  FreeFontTable(CurrentFont);
  CurrentFont = nullptr;
  // The name has at most 63 characters; with "/fonts/" and the terminator that makes 71, within
  // the 80 added here.
  char path[PathBufferSize + 80];
  snprintf(path, sizeof path, "%s/fonts/%s", PlexoDir, CurrentFontName());
  CurrentFont = ReadOutlineFont(path);
  if (TextGenerator) DirtyWindow(TextGenerator);
  if (MainWindow) EnableWindow(MainWindow);
  LoadedFamily = FontFamily;
}

void DisableTextGenerator() {
  if (TextGenerator) DisableWindow(TextGenerator);
  // The flag outlives the window, so OpenTextGenerator also refuses while none is open.
  enabled = 0;
}

void EnableTextGenerator() {
  if (TextGenerator) EnableWindow(TextGenerator);
  enabled = 1;
}

void TextReturn() {
  if (textInput) ActivateText(textInput, 1);
}

void OpenTextGenerator() {
  if (!enabled) return;
  if (TextGenerator) {
    PushToWindow(TextGenerator);
    winpop();
    PopWindow();
    return;
  }
  int height = 221 + InputHeight(2);
  if (!TextGeneratorOpened) {
    prefsize(716, height);
  } else {
    prefposition(TextGenX, TextGenX + 716, TextGenY, TextGenY + height);
  }
  PushWindow();
  TextGenerator = OpenWindow(" Text generator", LoadsOfColours ? WindowDoubleBuffer : 0, 0, nullptr, nullptr,
                             nullptr, TextGeneratorClosed, 0, MainWindow);
  minsize(716, height);
  maxsize(716, height);
  winconstraints();
  AddBackdrop();
  textInput = AddTextInput(16, 213, 684, InputLabelAbove | InputRedrawWindow, msg(132), GeneratorText, 1000,
                           TextKeys, GeneratorText, TextReturn);
  ActivateText(textInput, 0);
  static const char *families[5];
  for (int i = 0; i < 5; ++i) families[i] = msg(134 + i);
  AddButtons(8, 172, 0, ButtonsSmall, 5, families, FontFamilyChosen, &FontFamily, nullptr);
  AddIntCheck(GooeyRight, 176, 0, 1, 0, 139, FontOptionChanged, &Bold);
  AddIntCheck(GooeyRight, 176, 0, 1, 1, 140, FontOptionChanged, &Italic);
  AddIntCheck(GooeyRight, 176, 0, 1, 2, 141, FontOptionChanged, &Solid);
  AddText(8, 142, "Preview:", 1);
  preview = AddScrollWindow(8, 46, 700, 88, ScrollXBar | ScrollBordered, 0, 0, 54, 0, ConfigureTextPreview,
                            DrawTextPreview);
  static const int generate[] = {133};
  AddIntButtons(-150, 8, 0, 0, 1, generate, GenerateText, nullptr, nullptr);
  PopWindow();
  // Closing the window frees the font but leaves LoadedFamily set, so it must be reset or the
  // reopened window would have no font.
  LoadedFamily = -1;
  LoadCurrentFont();
}

int GenerateTextWith(const OutlineFont *font, const char *text, int solid, const double grid[16],
                     double square) {
  double half = TextWidth(font, text) / 2;
  // Guards the division below, and returns before anything is added to the model.
  if (!(half > 0)) return 0;
  // Fits the text to a width of twice `square`. With a width of 8 and a square of 2, half is 4 and
  // the scale 0.5, so the text runs from -2 to 2 about the grid's origin.
  double scale = square / half, m[16];
  MultMatrix(ScaleMatrix(scale, scale, scale), grid, m);
  // The pitch is the left factor, so glyph points are turned first, then scaled and placed on the
  // grid.
  MultMatrix(PitchMatrix(90), m, m);
  double pen = -half;
  VertexWelder shared;
  welder = &shared;
  for (const char *c = text; *c; ++c) {
    if (!InFont(*c)) continue;
    const Glyph &g = font->Glyphs[int(*c)];
    if (solid) {
      AddGlyphFaces(g, pen, m, 0, 0.1);
      AddGlyphSides(g, pen, m);
      AddGlyphFaces(g, pen, m, 1, -0.1);
    } else {
      AddGlyphFaces(g, pen, m, 0, 0);
    }
    pen += g.Advance;
  }
  // The welder is about to go out of scope, so the pointer must not outlive it.
  welder = nullptr;
  DeleteDuplicateVertices();
  return 1;
}

void GenerateText() {
  if (!CurrentFont) return;
  if (!ObjectIsolated) {
    TellUser(142);
    return;
  }
  if (!GeneratorText[0]) {
    TellUser(143);
    return;
  }
  if (!PolygonCreationAllowed()) return;
  // The same test GenerateTextWith makes, done here so that the user is told and no copy of the
  // object is made for nothing.
  if (!(TextWidth(CurrentFont, GeneratorText) > 0)) {
    TellUserS("None of these characters is in the font, so there is nothing to generate.");
    return;
  }
  fprintf(debug, "Generating text...\n");
  if (MainWindow) DisableWindow(MainWindow);
  CopyCurrentObject();
  View *view = Viewport[0] ? ViewportView(0) : ObjectView(0);
  // The grid's own placement in the model, not its eye-space form.
  GenerateTextWith(CurrentFont, GeneratorText, Solid, view->gridMatrix, OneGridSquare() * *GridSteps());
  DirtyModelWindows();
  if (MainWindow) EnableWindow(MainWindow);
}
