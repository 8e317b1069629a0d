/*
 * Keeps the text and style of a text operation and writes them to the edited node and its font
 * part. readObject fills the kept values from an existing object, and the setters change value and
 * object together. The setters do nothing while the operation is inactive. Text alone can lag
 * behind: it is stored at once but reaches the node only through applyText.
 */
#include "YqsTextOperation.h"

#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoText2.h>
#include <Inventor/nodes/SoText3.h>

#include <cstdio>
#include <cstring>

#include "YqsTextLines.h"

template <class TextNode>
YqsTextOperation<TextNode>::YqsTextOperation(SoSelection* selection, int justification, float fontSize)
    : YqmOperation(selection, 0),
      justification(justification),
      spacing(1.0f),
      fontSize(fontSize),
      autoUpdate(0),
      textNode(nullptr) {
  strcpy(fontName, "Helvetica");
}

template <class TextNode>
int YqsTextOperation<TextNode>::isOfType(SoNode* node) {
  if (!node || !node->isOfType(SoShapeKit::getClassTypeId())) return 0;
  SoNode* shape = ((SoShapeKit*)node)->getPart("shape", FALSE);
  return shape && shape->isOfType(TextNode::getClassTypeId()) ? 1 : 0;
}

template <class TextNode>
SoFont* YqsTextOperation<TextNode>::fontOf(SoSeparatorKit* kit) {
  return (SoFont*)kit->getPart("appearance.font", TRUE);
}

// Expects object to be set and to have passed isOfType, as the shape is cast and used without a
// test. Lines "a" and "b" are read as "a\nb\n".
template <class TextNode>
void YqsTextOperation<TextNode>::readObject() {
  textNode = (TextNode*)object->getPart("shape", FALSE);
  text = YqsTextFromLines(textNode->string);
  spacing = textNode->spacing.getValue();
  justification = textNode->justification.getValue();
  SoFont* font = fontOf(object);
  fontSize = font->size.getValue();
  snprintf(fontName, sizeof fontName, "%s", font->name.getValue().getString());
}

template <class TextNode>
int YqsTextOperation<TextNode>::preparse(const char* typed) {
  text = YqsTextPreparse(typed);
  return 1;
}

template <class TextNode>
void YqsTextOperation<TextNode>::applyText() {
  if (textNode) YqsTextSetLines(textNode->string, text);
}

template <class TextNode>
void YqsTextOperation<TextNode>::setText(const char* typed, int force) {
  if (!active) return;
  preparse(typed);
  // With neither force nor automatic update the text just waits in the field for a later
  // applyText.
  if (force || autoUpdate) applyText();
}

template <class TextNode>
void YqsTextOperation<TextNode>::setJustify(int j) {
  if (!active) return;
  justification = j;
  if (textNode) textNode->justification = j;
}

template <class TextNode>
void YqsTextOperation<TextNode>::setSpacing(float s) {
  if (!active) return;
  spacing = s;
  if (textNode) textNode->spacing = s;
}

template <class TextNode>
void YqsTextOperation<TextNode>::setFontSize(float size) {
  if (!active) return;
  fontSize = size;
  if (object) fontOf(object)->size = size;
}

template <class TextNode>
void YqsTextOperation<TextNode>::setFontName(const char* name) {
  if (!active || !name) return;
  // Callers may pass the kept name itself, as activateOp does; copying the buffer onto itself with
  // snprintf would be undefined, so the addresses are compared.
  if (name != fontName) snprintf(fontName, sizeof fontName, "%s", name);
  if (!object) return;
  fontOf(object)->name = fontName;
  // Sets the lines again under the new font. This also brings in any text still waiting for an
  // update.
  applyText();
}

// The template bodies are in this source file, so each text node type in use must be instantiated
// here; another type would fail to link without its own line.
template class YqsTextOperation<SoText2>;
template class YqsTextOperation<SoText3>;
