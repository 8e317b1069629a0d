// The lathe object: a section curve swept along a profile curve, optionally
// turned by a twist curve and carried along an axis curve. The curves are
// kept as parts; every tessellation rebuilds the spline surface's control
// net and patches from them. Local sections, copies of the main section
// tied to chosen profile points, change the cross-section at those heights.
#pragma once

#include <Inventor/SbLinear.h>

#include <vector>

#include "YqnSplineSurfSetKit.h"

class YqnSplineSetKit;

// The polar form and piece layout of one section, kept until it changes.
class YqnPotterKitSectionCache {
 public:
  explicit YqnPotterKitSectionCache(YqnSplineSetKit* section);
  ~YqnPotterKitSectionCache();
  void cache();
  int getNumPieces() const { return (int)pieceFirstSpline.size(); }
  int getPieceIx(int piece);
  int getPieceStart(int piece);
  int getPieceLen(int piece);
  int getPieceNumSplines(int piece);

  // Per control point (x, y, z): (r, x / r, -y / r) with r = |(x, y)|.
  std::vector<SbVec3f> polarCtrl;
  std::vector<int32_t> pieceFirstSpline;
  int needsUpdate;
  YqnSplineSetKit* sectionKit;
};

class YqnPotterKit : public YqnSplineSurfSetKit {
  SO_KIT_HEADER(YqnPotterKit);
  SO_KIT_CATALOG_ENTRY_HEADER(twist);
  SO_KIT_CATALOG_ENTRY_HEADER(section);
  SO_KIT_CATALOG_ENTRY_HEADER(profile);

 public:
  SoMFInt32 sectionIndex;
  SoMFInt32 profileIndex;

  YqnPotterKit();
  static void initClass();
  // A square tube of side 2 around the y axis from y = 1 to -1, unreferenced.
  static YqnPotterKit* newDefault();

  virtual void tessellate(SoMFInt32* ignored);
  virtual void pack(int flag);
  virtual void makeDuplicateParts(YqnTarvoKit* source);
  virtual void setIsSplineSurfSet(int on);
  virtual void setIsPotter(int on);
  // A lathe object needs a section and a profile, as its surface is made
  // from them.
  virtual const char* missingPart();

  YqnSplineSetKit* getProfile(int n);
  void insertProfile(YqnSplineSetKit* curve, int position);
  void removeProfile(int position);
  int getNumProfiles();
  void setProfile(YqnSplineSetKit* curve, int position);

  YqnSplineSetKit* getSection(int n);
  void insertSection(YqnSplineSetKit* curve, int position);
  void removeSection(int position);
  int getNumSections();
  void setSection(YqnSplineSetKit* curve, int position);
  void sectionChanged(int n);
  YqnPotterKitSectionCache* getSectionCache(int n);

  int getLocalSectionIndex(SoMFInt32* points);
  void setLocalSectionIndex(SoMFInt32* points, int section);
  void updateSectionIndex(int point, int inserted);
  // Null when the curve may serve as a local section, else why not.
  const char* isLocalSectionOk(YqnSplineSetKit* curve);

  YqnSplineSetKit* getAxis();
  void setAxis(YqnSplineSetKit* curve);
  int doAxis();
  void setDoAxis(int on);
  YqnSplineSetKit* getTwist();
  void setTwist(YqnSplineSetKit* curve);
  int doTwist();
  void setDoTwist(int on);

  // The control net from the curves; 0 when it would not fit the 16-bit
  // windows of the patches (the net is then left empty).
  int computeCtrl();
  int computeSplineSurfSet(int ok);

  // The built-in curves in scene-file form.
  static const char* defaultSectionText();
  static const char* defaultProfileText();

 protected:
  virtual ~YqnPotterKit();

 private:
  std::vector<YqnPotterKitSectionCache*> caches;
  void removeSectionOnly(int position);
};
