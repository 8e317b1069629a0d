/*
 * Draws an image file as raw pixels and keeps the zoom they need. setFilename reads the file, then
 * it and the setters for scale type and aspect pass the current scale through setScale again,
 * which leaves in the scale field the zoom GLRender uses. setCache swaps the full-size image for
 * one read at the zoomed size, which GLRender draws at zoom 1. The node owns the image and
 * releases it through freeImage.
 */
#include "YqnBackgroundImage.h"

#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "YquImageRec.h"
#include "YquImageUtil.h"
#include "YquUtil.h"

SO_NODE_SOURCE(YqnBackgroundImage);

void YqnBackgroundImage::initClass() { SO_NODE_INIT_CLASS(YqnBackgroundImage, SoNode, "Node"); }

YqnBackgroundImage::YqnBackgroundImage(YqnWindowSizeCB* callback, void* data)
    : sizeCB(callback), sizeData(data), image(nullptr), cached(0), fittedSize{0, 0} {
  SO_NODE_CONSTRUCTOR(YqnBackgroundImage);
  SO_NODE_ADD_FIELD(filename, (""));
  SO_NODE_ADD_FIELD(scaleType, (0));
  SO_NODE_ADD_FIELD(maintainAspect, (0));
  SO_NODE_ADD_FIELD(scale, (1.0f, 1.0f));
  SO_NODE_ADD_FIELD(location, (-1.0f, -1.0f));
}

YqnBackgroundImage::~YqnBackgroundImage() { freeImage(); }

// The pixels are a separate block, so they are released before the record that points to them.
// Clearing the pointer makes a second call do nothing.
void YqnBackgroundImage::freeImage() {
  if (!image) return;
  free(image->pixels);
  free(image);
  image = nullptr;
}

void YqnBackgroundImage::readFailed() {
  char message[2048];
  snprintf(message, sizeof message, "Could not read image file %s.\n%s",
           filename.getValue().getString(),
           YquImageUtil::_errorType == 3 ? "\nFile is in unknown format." : ".");
  YquUtil::userError(message);
}

void YqnBackgroundImage::setFilename(const char* name) {
  freeImage();
  // Set before the read, because readFailed takes the name it reports from this field.
  filename = name ? name : "";
  if (!name || !*name) return;
  image = YquImageUtil::readImage(name, 1, nullptr);
  if (!image) {
    readFailed();
    return;
  }
  SbVec2f current = scale.getValue();
  setScale(current);
}

void YqnBackgroundImage::setScaleType(int type) {
  scaleType = type;
  SbVec2f current = scale.getValue();
  setScale(current);
}

void YqnBackgroundImage::setMaintainAspect(int on) {
  maintainAspect = on;
  SbVec2f current = scale.getValue();
  setScale(current);
}

void YqnBackgroundImage::setScale(SbVec2f& requested) {
  int type = scaleType.getValue();
  if (type == FIT && image && sizeCB && image->width > 0 && image->height > 0) {
    short size[2] = {0, 0};
    sizeCB(sizeData, size);
    // A 400 by 400 image in an 800 by 600 window gets 2.0 and 1.5, or 1.5 both ways when the
    // aspect is kept.
    SbVec2f fit(float(size[0]) / image->width, float(size[1]) / image->height);
    if (maintainAspect.getValue()) {
      float both = std::min(fit[0], fit[1]);
      fit.setValue(both, both);
    }
    scale = fit;
    location.setValue(-1.0f, -1.0f);
    fittedSize[0] = size[0];
    fittedSize[1] = size[1];
    return;
  }
  if (type == IMAGE_SIZE) {
    scale.setValue(1.0f, 1.0f);
    return;
  }
  // Without an image or a window size there is nothing to fit to, so the old scale stays.
  if (type == FIT) return;
  for (int i = 0; i < 2; i++)
    if (requested[i] < 0.001f) requested[i] = 0.001f;
  scale = requested;
}

void YqnBackgroundImage::setCache(int on) {
  if (!image) return;
  cached = on;
  if (!on) {
    // A copy, since setFilename assigns the field while still using the name passed in.
    SbString name = filename.getValue();
    setFilename(name.getString());
    return;
  }
  SbVec2f zoom = scale.getValue();
  // At zoom 1 the loaded pixels already have the displayed size, so a second read would gain
  // nothing.
  if (std::abs(zoom[0] - 1.0f) < 1e-6f && std::abs(zoom[1] - 1.0f) < 1e-6f) return;
  int width = int(zoom[0] * image->width), height = int(zoom[1] * image->height);
  freeImage();
  image = YquImageUtil::readFittedImage(filename.getValue().getString(), width, height, 1, 0,
                                        nullptr, nullptr);
  if (!image) readFailed();
}

void YqnBackgroundImage::GLRender(SoGLRenderAction*) {
  if (!image || !image->pixels) return;
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  // With the depth test off the pixels also leave the depth buffer alone, so geometry drawn later
  // covers them.
  static const GLenum off[] = {
      GL_LIGHTING, GL_POLYGON_SMOOTH, GL_POINT_SMOOTH, GL_POLYGON_STIPPLE, GL_CULL_FACE,
      GL_BLEND, GL_TEXTURE_2D, GL_AUTO_NORMAL, GL_COLOR_MATERIAL, GL_FOG, GL_LINE_SMOOTH,
      GL_LINE_STIPPLE, GL_COLOR_LOGIC_OP, GL_MAP1_VERTEX_3, GL_MAP1_VERTEX_4, GL_MAP1_INDEX,
      GL_MAP1_COLOR_4, GL_MAP1_NORMAL, GL_MAP1_TEXTURE_COORD_1, GL_MAP1_TEXTURE_COORD_2,
      GL_MAP1_TEXTURE_COORD_3, GL_MAP1_TEXTURE_COORD_4, GL_MAP2_VERTEX_3, GL_MAP2_VERTEX_4,
      GL_MAP2_INDEX, GL_MAP2_COLOR_4, GL_MAP2_NORMAL, GL_MAP2_TEXTURE_COORD_1,
      GL_MAP2_TEXTURE_COORD_2, GL_MAP2_TEXTURE_COORD_3, GL_MAP2_TEXTURE_COORD_4, GL_NORMALIZE,
      GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_TEXTURE_1D, GL_TEXTURE_GEN_Q, GL_TEXTURE_GEN_R,
      GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_DEPTH_TEST};
  for (GLenum capability : off) glDisable(capability);
  // Rows follow each other without padding: 5 RGB pixels take 15 bytes, where the default
  // alignment of 4 would step 16.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glRasterPos3f(location.getValue()[0], location.getValue()[1], 1.0f);
  if (cached) glPixelZoom(1.0f, 1.0f);
  else glPixelZoom(scale.getValue()[0], scale.getValue()[1]);
  GLenum format = image->channels == 1 ? GL_LUMINANCE : GL_RGB;
  glDrawPixels(image->width, image->height, format, GL_UNSIGNED_BYTE, image->pixels);
  glPopAttrib();
}
