// The web side of scenes: local and remote URLs, the contents of WWW
// inlines, link checks, and the VRML counterparts of texts, fonts and levels
// of detail, with the table that maps outline font names to VRML families.
#pragma once

class SoGroup;
class SoLOD;
class SoNode;
class SoWWWInline;

class YqnVRMLUtil {
 public:
  static void init();
  static SoNode* readURL(const char* url);
  static int isRemoteURL(const char* url);
  static int isEmptyURL(const char* url);
  static int urlExists(const char* url, const char* base);
  // Reads the scenes of the inlines under root (relative to base, "." when
  // null). Remote inlines are fetched only with `fetchRemote` set; others get
  // the placeholder until asked for. 0 when the last inline read failed.
  static int readInlines(SoNode* root, const char* base, int fetchRemote = 1);
  static int setInlineChildren(SoWWWInline* inlineNode, SoNode* node);
  // The report of missing links, or null when none is missing.
  static const char* verifyLinks(SoNode* root, const char* sceneFile, int checkLocal,
                                 int checkRemote);

  static SoNode* convertFromAsciiText(SoNode* node);
  static SoNode* convertToAsciiText(SoNode* node);
  static SoNode* convertFromFontStyle(SoNode* node);
  static SoNode* convertToFontStyle(SoNode* node);
  static void initVRMLFontTraverse();
  static const char* traverseVRMLFonts();
  static void getFamily(int& bold, int& italic, int& family, const char* fontName);
  static void setFamily(int bold, int italic, int family, char* name);

  static SoNode* convertFromLOD(SoNode* node);
  static SoNode* convertToLOD(SoNode* node);
  static void setFromLOD(SoLOD* source, SoNode* target);
  static void setToLOD(SoLOD* target, SoNode* source);
  static float getLODConvFactor(SoNode* node);
  static void setLODLevel(SoNode* node, int level);

  static SoNode* convertFromWWWInline(SoWWWInline* node);
  static SoNode* convertFromWWWAnchor(SoNode* anchor);
};
