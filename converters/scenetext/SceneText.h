// Writes a converted scene as Inventor's ASCII file text, the same bytes that
// Inventor's own writer produces, through one large buffer. Only the node and
// field kinds the converters build are written this way: for any other
// scene canWriteSceneText() says no and the caller uses Inventor's writer.
#pragma once

#include <cstdio>

class SoNode;

bool canWriteSceneText(SoNode* root);

enum class SceneTextResult { Written, WriteFailed, Unwritable };
// Writes the scene's text into the file. Unwritable: it stopped at the first
// node it cannot write alike, and the file holds part of the text.
SceneTextResult writeSceneText(SoNode* root, FILE* file);
