/*
 * Runs the scanner over short C++ snippets and compares the lines it reports with those expected.
 * One table holds snippets that must be found, the other look-alikes that must yield nothing. Both
 * go through linesOf, so a new case is one more row in the table it belongs to.
 */
#include "StaticRegistrations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps only the line of each result, in the order found, so the cases do not depend on how the
// declaration text is shortened.
std::vector<int> linesOf(const std::string& text) {
  std::vector<int> lines;
  for (const structure::StaticRegistration& r : structure::staticRegistrations(text)) lines.push_back(r.line);
  return lines;
}

struct Case {
  const char* what;
  const char* text;
  // Counted from 1, where the declaration starts; empty when nothing may be reported.
  std::vector<int> lines;  // of the registrations found
};

// The snippets take different paths through the scanner. "registered{registerSomething()}" has no
// "=" and no parenthesis before its brace, so the brace stays in the statement and the call is
// found inside it. A lambda's body counts only because "(" follows its closing brace. The opening
// of a namespace or extern "C" block is dropped, so a declaration inside reports its own line, as
// with 3 for r.
TEST(StaticRegistrations, FindsHooksAndRegisteringCallsAtNamespaceScope) {
  const Case cases[] = {
      {"a hook set by a comma expression", "static int hooked = (YqxViewer::_transparencyDialogCB = YqcTransparency, 0);",
       {1}},
      {"a hook set by a chained assignment", "int hooked = Viewer::cb = openDialog;", {1}},
      {"a compound assignment", "static int n = (counter += 1);", {1}},
      {"a registering call", "static bool registered = registerSomething(\"potter\", makePotter);", {1}},
      {"a registering call by another name", "const bool ok = Tools::RegisterTool(kName);", {1}},
      {"a direct initialiser", "static bool registered(registerSomething());", {1}},
      {"a brace initialiser", "static bool registered{registerSomething()};", {1}},
      {"a lambda called at once", "static int hooked = [] {\n  Viewer::cb = openDialog;\n  return 0;\n}();", {1}},
      {"inside a namespace", "namespace {\nint a = 1;\nbool r = registerTool(a);\n}", {3}},
      {"inside extern \"C\"", "extern \"C\" {\nint hooked = (cb = f, 0);\n}", {2}},
      {"a constructor function", "__attribute__((constructor)) static void install() { cb = f; }", {1}},
      {"a constructor with a priority", "__attribute__((constructor(101))) void install();", {1}},
      {"the attribute's C++ spelling", "[[gnu::constructor]] void install() {}", {1}},
      {"the line where the declaration starts", "// a comment\n\nstatic int\n  hooked = (cb = f, 0);", {3}},
  };
  for (const Case& c : cases) EXPECT_EQ(linesOf(c.text), c.lines) << c.what;
}

// Each snippet resembles a registration in some way. In "kRows = 3, kColumns = 4" the top-level
// comma makes the second "=" start a new declarator instead of counting as an assignment. In "void
// f(struct stat* s)" the parenthesis comes before the keyword, so the brace opens a function body,
// which is skipped.
TEST(StaticRegistrations, PassesConstantsTablesAndFunctions) {
  const Case cases[] = {
      {"constants, several a line", "const int kRows = 3, kColumns = 4;\nstatic float x = 0, y = 0, z = 0;", {}},
      {"comparisons", "static const bool kWide = sizeof(long) >= 8 && 1 != 2 && 3 <= 4 && 5 == 5;", {}},
      {"a table with designators", "static const Entry kTable[] = {{.name = \"a\", .size = 1}};", {}},
      {"a table of lambdas that assign when called",
       "const Item kItems[] = {\n  {\"a\", [](int& x) -> int { x = 2; return x; }},\n  {\"b\", [] { flag = true; }},\n};", {}},
      {"functions that assign and register", "void setUp() {\n  Viewer::cb = openDialog;\n  registerTool(\"x\");\n}", {}},
      {"a function with a default argument", "void f(int a = 0) { a = 1; }", {}},
      {"a declared registering function", "void registerTools();\nbool registerTool(const char* name);", {}},
      {"a template with a default argument",
       "template <class T = int>\nT twice(T x) {\n  T y = x;\n  y += x;\n  return y;\n}", {}},
      {"a function taking a struct", "void f(struct stat* s) {\n  s->st_mode = 0;\n}\nint after = 1;", {}},
      {"classes and enumerations", "struct A {\n  static int n;\n  int m = (n = 2);\n};\nenum E { X = 1, Y = X | 2 };", {}},
      {"aliases and typedefs", "using Hook = void (*)();\nnamespace fs = std::filesystem;\ntypedef int (*F)(int);", {}},
      {"assignment operators", "A& A::operator=(const A& o) { v = o.v; return *this; }\nA& operator+=(A&, int);", {}},
      {"words in comments and strings",
       "// static int hooked = (cb = f, 0);\n/* bool r = registerTool(); */\nconst char* s = \"x = (a = b)\";", {}},
      {"preprocessor lines", "#define HOOK(x) static int h = (cb = x, 0)\n#if A == B\n#endif", {}},
      {"a raw string", "const char* kText = R\"(a = b; registerTool();)\";", {}},
  };
  // A mismatch prints the case's label and the loop goes on, so one run shows every failing case.
  for (const Case& c : cases) EXPECT_EQ(linesOf(c.text), c.lines) << c.what;
}

}  // namespace
