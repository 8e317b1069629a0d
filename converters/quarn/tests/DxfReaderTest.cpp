// The group reader, the sections and the entity cursors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "DrawingModel.h"
#include "DxfEntity.h"
#include "DxfText.h"
#include "tvtest/ScratchDir.h"

using namespace quarntest;

namespace {

// A drawing opened from text written into a scratch file.
struct Opened {
  tvtest::ScratchDir dir;
  DxfDrawing* drawing = nullptr;
  // The drawing stays null when the text cannot be opened, so tests of bad input check for null
  // and the others assert on it before using it.
  explicit Opened(const std::string& text) { drawing = open_drawing_file(dir.write("d.dxf", text).c_str()); }
  // The body runs before the members are destroyed, so the drawing is closed while dir still
  // exists. Entities taken from a cursor are not covered by this; each test frees its own.
  ~Opened() { close_drawing_file(drawing); }
  // The result of reading the sections again from the start.
  int restart() {
    drawing->position = 0;
    return dxfstart(drawing);
  }
};

// Binary DXF: the sentinel, then one-byte codes (or two-byte codes).
struct Binary {
  // The length 21 is given because the sentinel goes on to a zero byte, which a plain C string
  // could not carry; the appended zero makes it 22 bytes.
  std::string bytes = std::string("AutoCAD Binary DXF\r\n\x1a", 21) + std::string(1, '\0');
  bool wide;
  explicit Binary(bool wideCodes = false) : wide(wideCodes) {}
  void code(int c) {
    // Two-byte codes are written low byte first, so 62 becomes the bytes 62 and 0.
    if (wide) {
      bytes += (char)(c & 255);
      bytes += (char)(c >> 8);
    } else {
      bytes += (char)c;
    }
  }
  Binary& text(int c, const std::string& v) {
    code(c);
    bytes += v;
    bytes += '\0';
    return *this;
  }
  Binary& real(int c, double v) {
    code(c);
    // The eight bytes are copied in the host's own order, with no padding to align them after the
    // group before.
    bytes.append((const char*)&v, 8);
    return *this;
  }
  Binary& integer(int c, short v) {
    code(c);
    bytes.append((const char*)&v, 2);
    return *this;
  }
};

// One LINE from (1, 2, 3) to (4, 5, 6) in colour 3, the same groups for either code width, so that
// one set of expectations serves both.
Binary binaryLine(bool wide) {
  Binary b(wide);
  b.text(0, "SECTION").text(2, "ENTITIES").text(0, "LINE").text(8, "0").real(10, 1).real(20, 2).real(30, 3);
  b.real(11, 4).real(21, 5).real(31, 6).integer(62, 3).text(0, "ENDSEC").text(0, "EOF");
  return b;
}

// A caret and a letter stand for a control character, the letter's code less 64: ^J is 74 - 64 =
// 10, a newline. A caret and a blank stand for the caret itself, so "A^JB^ C" becomes A, newline,
// B^C. The comment group ahead of the first section is passed over, and the section's own name is
// accepted in lower case.
TEST(DxfReader, AsciiTextsDecodeCaretsAndUpperCaseEntityNames) {
  Opened o(asciiDxf({{999, "a comment"}, {0, "section"}, {2, "HEADER"}, {9, "$CLAYER"}, {8, "A^JB^ C"},
                     {9, "$PDMODE"}, {70, "3"}, {9, "$EXTMIN"}, {10, "1.5"}, {20, "-2"}, {30, "4e2"},
                     {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}, {0, "ENDSEC"}, {0, "EOF"}}));
  ASSERT_NE(o.drawing, nullptr);
  EXPECT_STREQ(get_variables(o.drawing)->clayer, "A\nB^C");
  EXPECT_EQ(get_variables(o.drawing)->pdmode, 3);
  EXPECT_EQ(get_variables(o.drawing)->extmin[2], 400);
  EXPECT_FALSE(o.drawing->binary);
}

// Each value line is read as the whole line would be: blanks around the
// number, carriage returns anywhere, digits past what a fast path takes,
// and what makes a line no value at all.
TEST(DxfReader, AsciiValueLinesReadAsWholeLines) {
  struct Case {
    int code;          // of a header variable's value: 70 whole, 10 real, 8 text
    std::string line;  // the value line, without its '\n'
    bool read;         // whether the drawing can be read
    double number;     // $PDMODE or $EXTMIN's x
    const char* text;  // $CLAYER
  };
  // Carriage returns drop out wherever they stand, so "1\r2" is 12 and "1e\r2" is 1e2 = 100. A
  // whole number stops at the first character that does not belong to it ("5 junk" is 5), but one
  // with no digits or too large for an int fails. In texts a zero byte ends the value, and a caret
  // with nothing after it fails even when a carriage return follows.
  const Case cases[] = {
      {70, "3", true, 3, nullptr},
      {70, "  +7\t", true, 7, nullptr},
      {70, "-12", true, -12, nullptr},
      {70, "6\r", true, 6, nullptr},
      {70, "1\r2", true, 12, nullptr},
      {70, "5 junk", true, 5, nullptr},
      {70, "00000000000000000000042", true, 42, nullptr},
      {70, "99999999999", false, 0, nullptr},
      {70, "", false, 0, nullptr},
      {70, "+-1", false, 0, nullptr},
      {10, "1.5", true, 1.5, nullptr},
      {10, " -2e3 ", true, -2000, nullptr},
      {10, ".5\r", true, 0.5, nullptr},
      {10, "1\r5", true, 15, nullptr},
      {10, "1e\r2", true, 100, nullptr},
      {10, "0.1000000000000000055511151231257827", true, 0.1, nullptr},
      {10, "inf", false, 0, nullptr},
      {10, "\r", false, 0, nullptr},
      {8, "lower^Icase", true, 0, "lower\tcase"},
      {8, "a\rb\r", true, 0, "ab"},
      {8, std::string("cut\0off", 7), true, 0, "cut"},
      {8, "ends^", false, 0, nullptr},
      {8, "ends^\r", false, 0, nullptr},
  };
  const char* names[] = {"$PDMODE", "$EXTMIN", "$CLAYER"};
  for (const Case& c : cases) {
    const char* name = names[c.code == 70 ? 0 : c.code == 10 ? 1 : 2];
    Opened o(asciiDxf({{0, "SECTION"}, {2, "HEADER"}, {9, name}, {c.code, c.line}, {0, "ENDSEC"}, {0, "SECTION"},
                       {2, "ENTITIES"}, {0, "ENDSEC"}, {0, "EOF"}}));
    // One bad value fails the opening of the whole drawing, not just that variable, so rows marked
    // unreadable expect a null drawing and have nothing further to compare.
    ASSERT_EQ(o.drawing != nullptr, c.read) << c.code << " '" << c.line << "'";
    if (!c.read) continue;
    DxfHeaderVariables* v = get_variables(o.drawing);
    if (c.code == 70) EXPECT_EQ(v->pdmode, c.number) << c.line;
    if (c.code == 10) EXPECT_EQ(v->extmin[0], c.number) << c.line;
    if (c.code == 8) EXPECT_STREQ(v->clayer, c.text) << c.line;
  }
  // Codes with carriage returns, and a last line without its '\n'.
  std::string crlf = asciiDxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {10, "4"}, {0, "ENDSEC"}, {0, "EOF"}});
  // The insertion pushes the '\n' one place on, so the search resumes two places later. With '\n'
  // at 1, the '\r' lands at 1, the '\n' at 2, and the search goes on from 3; a smaller step would
  // find the same '\n' again and never end.
  for (size_t at = 0; (at = crlf.find('\n', at)) != std::string::npos; at += 2) crlf.insert(at, "\r");
  crlf.pop_back();
  Opened o(crlf);
  ASSERT_NE(o.drawing, nullptr);
  DxfEntity* e = get_entity(drawing_entity_index(o.drawing));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->data.line.start[0], 4);
  free_entity(e);
}

// An entity's coordinates and layer take the same values from their lines
// as header variables do, whichever way the line is read: the common
// decimals, those past the short form (long, exponents, blanks), and layer
// names near the one of the entity before.
TEST(DxfReader, EntityValueLinesReadAsWholeLines) {
  struct Case {
    std::string line;  // the value line of the second LINE's x, without its '\n'
    double x;
  };
  // The rows lie on both sides of what a short decimal can hold exactly. 9007199254740993 is 2^53
  // + 1, halfway between two doubles, and rounds to the even one, 9007199254740992. The long 0.1
  // has more digits than a double keeps and must still round to the nearest.
  const Case coordinates[] = {
      {"1.5", 1.5},
      {"-0.250000", -0.25},
      {"12.000000", 12},
      {"-0.000000", -0.0},
      {"5.", 5},
      {"-.5", -0.5},
      {"12345678.87654321", 12345678.87654321},
      {"123456789.5", 123456789.5},
      {"0.123456789", 0.123456789},
      {"9007199254740993", 9007199254740992.0},
      {"0.1000000000000000055511151231257827", 0.1},
      {"  3.25", 3.25},
      {"3.25 ", 3.25},
      {"1.5e2", 150},
      {"2.5\r", 2.5},
  };
  for (const Case& c : coordinates) {
    // The value under test sits in the second of three LINEs, so it is read after a complete
    // entity and with more text behind it. The y of 0.5 that follows shows that reading went on at
    // the right line after x.
    Opened o(drawing(join({line(0, 0, 0, 1, 1, 1, "L"), {{0, "LINE"}, {8, "L"}, {10, c.line}, {20, "0.5"}},
                                   line(0, 0, 0, 0, 0, 0, "L")})));
    ASSERT_NE(o.drawing, nullptr) << c.line;
    DxfEntityCursor* cursor = drawing_entity_index(o.drawing);
    free_entity(get_entity(cursor));
    DxfEntity* e = get_entity(cursor);
    ASSERT_NE(e, nullptr) << c.line;
    EXPECT_EQ(e->data.line.start[0], c.x) << c.line;
    // -0.0 compares equal to 0.0, so the sign lost from "-0.000000" would go unnoticed without
    // this check.
    EXPECT_EQ(std::signbit(e->data.line.start[0]), std::signbit(c.x)) << c.line;
    EXPECT_EQ(e->data.line.start[1], 0.5) << c.line;
    free_entity(e);
  }
  // The entity before is on layer ROAD, and these names equal it, extend it, cut it short, differ
  // inside it or are empty, so a comparison that looks at only part of the name would show. ^A is
  // 65 - 64 = 1; the expected literal is split because \x01D would take the D as another hex
  // digit.
  const std::pair<std::string, const char*> layers[] = {
      {"ROAD", "ROAD"}, {"ROADS", "ROADS"}, {"ROA", "ROA"}, {"RO^AD", "RO\x01" "D"}, {"ROAD\r", "ROAD"}, {"", ""},
  };
  for (const auto& [text, name] : layers) {
    Opened o(drawing(join({line(0, 0, 0, 1, 1, 1, "ROAD"), {{0, "LINE"}, {8, text}, {10, "2"}},
                                   line(0, 0, 0, 0, 0, 0, "L")})));
    ASSERT_NE(o.drawing, nullptr) << text;
    DxfEntityCursor* cursor = drawing_entity_index(o.drawing);
    free_entity(get_entity(cursor));
    DxfEntity* e = get_entity(cursor);
    ASSERT_NE(e, nullptr) << text;
    EXPECT_STREQ(e->layer, name) << text;
    // The group after the layer name must still be read from its own line, whatever the length of
    // the name.
    EXPECT_EQ(e->data.line.start[0], 2) << text;
    free_entity(e);
  }
}

TEST(DxfReader, BinaryDrawingsOfBothCodeWidthsAreRead) {
  for (bool wide : {false, true}) {
    Opened o(binaryLine(wide).bytes);
    ASSERT_NE(o.drawing, nullptr) << wide;
    EXPECT_TRUE(o.drawing->binary);
    DxfEntityCursor* cursor = drawing_entity_index(o.drawing);
    DxfEntity* e = get_entity(cursor);
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->name, "LINE");
    EXPECT_EQ(e->colour, 3);
    EXPECT_EQ(e->data.line.end[2], 6);
    free_entity(e);
    // Null alone does not tell the end of the entities from a failed read; atEnd and readFailed
    // tell the two apart.
    EXPECT_EQ(get_entity(cursor), nullptr);
    EXPECT_TRUE(cursor->atEnd);
    EXPECT_FALSE(o.drawing->readFailed);
  }
}

TEST(DxfReader, GroupsThatCannotBeReadFailTheRead) {
  Binary comment;
  comment.text(999, "no comments in binary files").text(0, "SECTION").text(2, "ENTITIES");
  EXPECT_EQ(Opened(comment.bytes).drawing, nullptr);
  Binary longChunk;
  longChunk.text(0, "SECTION").text(2, "HEADER").text(9, "$X");
  longChunk.code(1004);
  longChunk.bytes += (char)200;
  EXPECT_EQ(Opened(longChunk.bytes).drawing, nullptr);
  EXPECT_EQ(Opened(asciiDxf({{0, "SECTION"}, {2, "HEADER"}, {9, "$X"}, {80, "1"}})).drawing, nullptr);
  // Every group here is well formed and the file ends properly, but a drawing with no ENTITIES
  // section is still refused.
  Opened noEntities(asciiDxf({{0, "SECTION"}, {2, "HEADER"}, {0, "ENDSEC"}, {0, "EOF"}}));
  EXPECT_EQ(noEntities.drawing, nullptr);
}

TEST(DxfReader, TablesAndBlockIndex) {
  // A layer's state reaches the model as the sign of its colour: FROZEN has colour 5 and flag 1
  // and comes out as -5, while OFF is already -3 in the table and stays so.
  Groups layers = join({layerEntry("FROZEN", 5, 1), layerEntry("OFF", -3), layerEntry("PLAIN", 2)});
  Groups blocks = {{0, "BLOCK"}, {8, "0"}, {2, "FIRST"}, {10, "0"}, {0, "INSERT"}, {2, "SECOND"},
                   {0, "ENDBLK"}, {0, "BLOCK"}, {2, "SECOND"}, {0, "ENDBLK"}};
  std::string text = drawing({}, blocks, layers);
  Opened o(text);
  ASSERT_NE(o.drawing, nullptr);
  DxfSymbol* first = find_symbol(o.drawing->blocks, "FIRST");
  DxfSymbol* second = find_symbol(o.drawing->blocks, "SECOND");
  ASSERT_TRUE(first && second);
  // Each block is found at its "0" "BLOCK" group; the insert's name inside FIRST is not a block.
  size_t blocksAt = text.find("BLOCKS");
  // The position is the file offset of the group's code line "0", not of the name, so a cursor
  // started there reads the BLOCK group itself first.
  EXPECT_EQ(((DxfBlockPosition*)first->data)->position, (long)text.find("0\nBLOCK", blocksAt));
  EXPECT_EQ(((DxfBlockPosition*)second->data)->position, (long)text.find("0\nBLOCK\n2\nSECOND"));

  dm_init();
  DrawingModel* model = dmt_new_model();
  // The model only refers to the drawing here; it is deleted at the end of the test, before Opened
  // closes the drawing.
  model->drawing = o.drawing;
  define_layers(model);
  EXPECT_EQ(dmt_find_layerdefs(model, "FROZEN", nullptr)->colour, -5);
  EXPECT_EQ(dmt_find_layerdefs(model, "OFF", nullptr)->colour, -3);
  EXPECT_EQ(dmt_find_layerdefs(model, "PLAIN", nullptr)->colour, 2);
  EXPECT_EQ(dmt_find_layerdefs(model, "0", nullptr)->colour, 7);
  dmt_del_model(model);
}

TEST(DxfReader, TextStylesAndTheModelsBlockAndStyleDefinitions) {
  Groups styles = {{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "STYLE"}, {70, "1"},
                   {0, "STYLE"}, {2, "ROMAN"}, {70, "0"}, {40, "2.5"}, {41, "0.8"}, {3, "romans.shx"},
                   {4, "bigfont.shx"}, {0, "ENDTAB"}, {0, "ENDSEC"},
                   {0, "SECTION"}, {2, "ENTITIES"}, {0, "ENDSEC"}, {0, "EOF"}};
  // Held by pointer so that the drawing can be closed in the middle of the test, before the style
  // taken from it is checked.
  auto o = std::make_unique<Opened>(asciiDxf(styles));
  ASSERT_NE(o->drawing, nullptr);
  EXPECT_EQ(get_style_info(o->drawing, "ITALIC"), nullptr);
  DxfTextStyleEntry* roman = get_style_info(o->drawing, "ROMAN");
  ASSERT_NE(roman, nullptr);
  // The copy outlives the drawing (the sanitizer build catches a shared text).
  o.reset();
  EXPECT_STREQ(roman->name, "ROMAN");
  EXPECT_STREQ(roman->fontFile, "romans.shx");
  EXPECT_STREQ(roman->bigFontFile, "bigfont.shx");
  EXPECT_EQ(roman->height, 2.5);
  EXPECT_EQ(roman->widthFactor, 0.8);

  dm_init();
  DrawingModel* model = dmt_new_model();
  ASSERT_NE(model, nullptr);
  ASSERT_NE(dmt_add_blockdefs(model, "WHEEL"), nullptr);
  // The model takes over the very object it is given, so roman must not be freed here afterwards.
  // A null style is refused with null.
  ASSERT_EQ(dmt_add_stylestruct(model, "ROMAN", roman), roman);
  EXPECT_EQ(dmt_add_stylestruct(model, "NONE", nullptr), nullptr);
  struct Case {
    const char* name;
    bool isBlock, isStyle;
  };
  // Blocks and styles are looked up separately: WHEEL is found only as a block and ROMAN only as a
  // style, though both belong to one model.
  for (const Case& c : {Case{"WHEEL", true, false}, Case{"ROMAN", false, true}, Case{"MISSING", false, false}}) {
    DxfSymbol* entry = nullptr;
    DmBlockDef* block = dmt_find_blockdefs(model, c.name, &entry);
    ASSERT_EQ(block != nullptr, c.isBlock) << c.name;
    if (block) {
      EXPECT_EQ(block->name, entry->name);
      EXPECT_EQ(block->data, nullptr);
    }
    DxfTextStyleEntry* style = dmt_find_stylestruct(model, c.name, &entry);
    ASSERT_EQ(style != nullptr, c.isStyle) << c.name;
    if (style) {
      EXPECT_EQ(style, roman);
      // This compares addresses, not texts: once added, the style shares its name with the symbol
      // entry.
      EXPECT_EQ(style->name, entry->name);
    }
  }
  dmt_del_model(model);  // frees the style with the model
}

// Group 38 supplies the z of a LINE that gives none, so both ends get 7, but an INSERT with
// elevation 9 keeps z = 0. A missing colour reads as -1, which keeps it apart from an explicit 0,
// and scales that are not given are 1 rather than 0.
TEST(DxfReader, EntitiesGetTheirDefaultsAndElevation) {
  Groups entities = {{0, "LINE"},  {38, "7"},   {10, "1"},    {0, "line"},   {62, "0"},      {0, "TEXT"},
                     {1, "hi"},    {0, "INSERT"}, {2, "B"},   {38, "9"},     {0, "MYSTERY"}, {10, "1"},
                     {0, "CIRCLE"}, {40, "2"}};
  Groups blocks = {{0, "BLOCK"}, {2, "B"}, {0, "ENDBLK"}};
  Opened o(drawing(entities, blocks));
  ASSERT_NE(o.drawing, nullptr);
  DxfEntityCursor* cursor = drawing_entity_index(o.drawing);
  DxfEntity* e = get_entity(cursor);
  EXPECT_STREQ(e->name, "LINE");
  EXPECT_EQ(e->colour, -1);
  EXPECT_EQ(e->data.line.start[2], 7);
  EXPECT_EQ(e->data.line.end[2], 7);
  EXPECT_EQ(e->extrusion[2], 1);
  free_entity(e);
  e = get_entity(cursor);
  EXPECT_STREQ(e->name, "LINE");
  EXPECT_EQ(e->colour, 0);
  free_entity(e);
  e = get_entity(cursor);
  EXPECT_EQ(e->data.text.xScale, 1.0);
  EXPECT_STREQ(e->data.text.text, "hi");
  free_entity(e);
  e = get_entity(cursor);
  EXPECT_STREQ(e->name, "INSERT");
  EXPECT_EQ(e->data.insert.scale[0], 1.0);
  EXPECT_EQ(e->data.insert.scale[2], 1.0);
  EXPECT_EQ(e->data.insert.insertion[2], 0);
  free_entity(e);
  e = get_entity(cursor);  // the unknown MYSTERY is skipped
  EXPECT_STREQ(e->name, "CIRCLE");
  EXPECT_EQ(e->data.circle.radius, 2);
  free_entity(e);
  EXPECT_EQ(get_entity(cursor), nullptr);
  // A skipped type is remembered by name, and the groups that belong to it are passed over with
  // it.
  EXPECT_EQ(o.drawing->skippedTypes.count("MYSTERY"), 1u);
}

TEST(DxfReader, BlockCursorsYieldTheBlockThenItsEntitiesAndEndAtEndblk) {
  Groups blocks = {{0, "BLOCK"}, {2, "B"}, {10, "3"}, {0, "LINE"}, {10, "1"}, {0, "ENDBLK"}};
  Opened o(drawing(line(0, 0, 0, 1, 1, 1), blocks));
  ASSERT_NE(o.drawing, nullptr);
  DxfEntityCursor* top = drawing_entity_index(o.drawing);
  DxfEntityCursor* block = block_entity_index(o.drawing, find_symbol(o.drawing->blocks, "B"));
  DxfEntity* e = get_entity(block);
  EXPECT_STREQ(e->name, "BLOCK");
  EXPECT_EQ(e->data.block.base[0], 3);
  free_entity(e);
  // Cursors interleave: each keeps its own place in the file.
  e = get_entity(top);
  EXPECT_EQ(e->data.line.end[0], 1);
  free_entity(e);
  e = get_entity(block);
  EXPECT_STREQ(e->name, "LINE");
  free_entity(e);
  EXPECT_EQ(get_entity(block), nullptr);
  // ENDBLK ends a block's cursor with null but leaves atEnd false; the cursor over the drawing's
  // entities sets it when it runs out, as checked below.
  EXPECT_FALSE(block->atEnd);
  EXPECT_EQ(get_entity(top), nullptr);
  EXPECT_TRUE(top->atEnd);
}

TEST(DxfReader, SymbolTablesMoveFoundEntriesToTheFront) {
  // A single bucket puts both names in one chain, so their order can be seen. New names go in
  // front, giving B, A, and finding A turns that into A, B.
  DxfSymbolTable* table = new_symbol_table(1);
  need_symbol(table, "A");
  need_symbol(table, "B");
  EXPECT_STREQ(table->buckets[0]->name, "B");
  EXPECT_NE(find_symbol(table, "A"), nullptr);
  EXPECT_STREQ(table->buckets[0]->name, "A");
  remove_symbol(table, "B");
  EXPECT_EQ(find_symbol(table, "B"), nullptr);
  free_symbol_table(table, nullptr);
}

}  // namespace
