// The rasteriser module: the host's execute stream of render states,
// triangle lists and textured rectangles turned into chip work, and the
// pixel-block upload the device uses for background images.
#include "values.h"

namespace {

// Routes service calls for one module: quality, viewport and override state are stored in it, and
// execute buffers go to a walker that turns instructions into drawing. A state instruction refills
// the table of renderer pairs, a triangle instruction picks its pair by opcode, and a rectangle
// goes straight to the chip code. The walker brackets its work with glintEnter and glintLeave, and
// the rectangle code relies on that, having no such calls itself. Rectangles and pixel uploads
// share the trapezoid and shadow-register steps but send different commands.
int rasteriserService(DdiModule* module, unsigned code, int arg, void* data);

// The state is copied: the application frees its execute buffer once the
// call ends.
void selectRenderers(GlintRasteriser* r, const DdiRenderState* state) {
  // A null state leaves the stored copy alone and only affects which state is current.
  if (state) r->state = *state;
  // An override wins over the instruction's state and over null, so while one is set the renderers
  // follow its texture.
  r->currentState = r->hasOverride ? &r->overrideState : state ? &r->state : nullptr;
  bool textured = r->currentState && r->currentState->texture;
  DdiInterpolator textures = textured ? glintLerpTexCoords : nullptr;
  // The slot is the opcode's distance from DDI_OP_TRIANGLES_FLAT. The interpolator matters only to
  // the clipped path; the direct path calls the renderer alone.
  r->renderers[0] = {glintFlatTriangles, nullptr};
  r->renderers[1] = {glintFlatTriangles, textures};
  r->renderers[2] = {glintFlatTriangles, textures};
  r->renderers[3] = {glintSmoothTriangles, textured ? glintLerpColoursTex : glintLerpColours};
}

// Walks the instructions until opcode 0, a zero length, an instruction too
// short for its opcode, or the end of the buffer.
void execute(GlintRasteriser* r, DdiExecute* e, bool clipped) {
  GlintDriver* d = rasteriserDriver(&r->header);
  if (!d || !d->regs || !e || !e->first) return;
  // From here the walk ends only by break, so glintLeave at the bottom runs however the buffer
  // ends. Keep it so when adding opcodes.
  glintEnter(d);
  glintWindowBases(d);
  selectRenderers(r, nullptr);  // lists before the first state instruction draw untextured
  const char* at = reinterpret_cast<const char*>(e->first);
  const char* end = at + e->bytes;
  while (at + sizeof(DdiInstruction) <= end) {
    DdiInstruction head;
    std::memcpy(&head, at, sizeof head);
    // A zero length would leave the read position where it is and loop for ever.
    if (head.opcode == DDI_OP_EXIT || head.length == 0 || at + head.length > end) break;
    // Guards each copy below: the instruction is known to end inside the buffer, so one at least
    // as long as its struct can be copied whole.
    auto fits = [&](size_t bytes) { return head.length >= bytes; };
    if (head.opcode == DDI_OP_STATE) {
      if (!fits(sizeof(DdiStateInstruction))) break;
      DdiStateInstruction i;
      std::memcpy(&i, at, sizeof i);
      // The local instruction dies with this pass of the loop, but currentState then points at the
      // module's copy, not at it.
      selectRenderers(r, &i.state);
    } else if (head.opcode >= DDI_OP_TRIANGLES_FLAT && head.opcode <= DDI_OP_TRIANGLES_SMOOTH) {
      if (!fits(sizeof(DdiTriangleInstruction))) break;
      DdiTriangleInstruction i;
      std::memcpy(&i, at, sizeof i);
      auto& pair = r->renderers[head.opcode - DDI_OP_TRIANGLES_FLAT];
      if (pair.renderer && i.first) {
        if (clipped)
          glintClipTriangleList(&r->header, int(i.count), int(i.stride), i.first, &e->clipData, pair.renderer,
                                pair.interpolator);
        else
          pair.renderer(&r->header, 0, 0, int(i.count), int(i.stride), i.first);
      }
    } else if (head.opcode == DDI_OP_TEXTURED_RECT) {
      if (!fits(sizeof(DdiRectInstruction))) break;
      DdiRectInstruction i;
      std::memcpy(&i, at, sizeof i);
      auto* texture = i.texture ? static_cast<GlintTexture*>(i.texture->device) : nullptr;
      // A local copy, because glintTexturedRect writes the clipped corners back into the array it
      // is given.
      int32_t rect[4] = {i.x0, i.y0, i.x1, i.y1};
      if (texture) glintTexturedRect(d, texture, rect, i.depthFlag, i.depth);
    }
    // Opcodes matched by no branch are stepped over by their length.
    at += head.length;
  }
  glintLeave(d);
}

int rasteriserService(DdiModule* module, unsigned code, int arg, void* data) {
  auto* r = reinterpret_cast<GlintRasteriser*>(module);
  switch (code) {
    case DDI_FILL_FUNCTIONS:
    case DDI_ACKNOWLEDGE:
      return 1;
    case DDI_SET_QUALITY: {
      // Stored even when there is no driver or register block yet; triangle drawing reads the
      // quality array later.
      std::memcpy(r->quality, data, sizeof r->quality);
      GlintDriver* d = rasteriserDriver(module);
      if (d && d->regs) {
        glintEnter(d);
        // Moves the low bit of the first quality value to bit 1 and keeps the others: a shadow of
        // 3 with quality 0 becomes 1.
        d->shadow[SH_DITHER] = (d->shadow[SH_DITHER] & ~2u) | uint32_t(r->quality[0] & 1) << 1;
        glintWriteShadow(d, SH_DITHER);
        glintLeave(d);
      }
      return module->next ? ddiForward(module, code, arg, data) : 0;
    }
    case DDI_SET_VIEWPORT: {
      auto* v = static_cast<const DdiViewport*>(data);
      // Tested before storing or forwarding, so a refused viewport changes nothing here or in the
      // next module.
      if (!glintViewportFits(v)) return DDI_ERR_BAD_VIEWPORT;
      r->viewport = *v;
      return module->next ? ddiForward(module, code, arg, data) : 1;
    }
    case DDI_EXECUTE:
      // A non-zero arg asks for clipping. The answer is 1 even when the walk stopped early or drew
      // nothing.
      execute(r, static_cast<DdiExecute*>(data), arg != 0);
      return 1;
    case DDI_SET_STATE_OVERRIDE:
      r->hasOverride = data != nullptr;
      // The renderer table is not rebuilt here; execute does that before its first instruction.
      if (data) r->overrideState = *static_cast<const DdiRenderState*>(data);
      return module->next ? ddiForward(module, code, arg, data) : 0;
    default:
      return module->next ? ddiForward(module, code, arg, data) : 0;
  }
}

}  // namespace

DdiModule* glintCreateRasteriser(int arg1, int arg2) {
  auto* r = static_cast<GlintRasteriser*>(ddiAllocZeroed(sizeof(GlintRasteriser)));
  if (!r) return nullptr;
  r->header.createArg1 = arg1;
  r->header.createArg2 = arg2;
  // The service casts the header pointer back to the whole rasteriser, so the header must stay at
  // offset 0.
  r->header.destroy = glintFreeModule;
  r->header.service = rasteriserService;
  // Lists before the first state instruction draw untextured.
  selectRenderers(r, nullptr);
  return &r->header;
}

// Stretches the whole texture over the rectangle and clips to the driver's viewport. Steps come
// from the unclipped size, so clipping moves the start and leaves the scale alone. The clipped
// corners are written back to rect even when nothing is left to draw.
void glintTexturedRect(GlintDriver* d, GlintTexture* texture, int32_t* rect, int depthFlag, int32_t depth) {
  const DdiViewport& v = d->viewport;
  int32_t x0 = rect[0], y0 = rect[1], x1 = rect[2], y1 = rect[3];
  // The application's corners may lie anywhere: sizes and offsets in 64 bits.
  int64_t width = int64_t(x1) - x0, height = int64_t(y1) - y0;
  if (!texture || !texture->source || width < 1 || height < 1) return;
  // The size word has four bits for each logarithm, so 16 would be masked to 0.
  if (texture->widthLog2 > 15 || texture->heightLog2 > 15) return;  // no size word for it
#ifdef RLDDI_FIXED
  int32_t sStep = int32_t((int64_t(texture->source->width) << 16) / width);
  int32_t tStep = int32_t((int64_t(texture->source->height) << 16) / height);
#else
  int32_t sStep = toFixed16(float(texture->source->width) / float(width));
  int32_t tStep = toFixed16(float(texture->source->height) / float(height));
#endif
  // Register words: the start wraps in 32 bits like the chip's.
  auto startAt = [](int32_t step, int64_t skipped) { return int32_t(uint32_t(uint64_t(step) * uint64_t(skipped))); };
  int32_t sStart = 0, tStart = 0;
  // A 64-texel texture over 128 pixels steps 0x8000, half a texel. If the viewport cuts off 10
  // pixels, the start is 0x50000, texel 5.
  if (x0 < v.x) sStart = startAt(sStep, int64_t(v.x) - x0), x0 = v.x;
  if (x1 > v.x + v.width) x1 = v.x + v.width;
  if (y0 < v.y) tStart = startAt(tStep, int64_t(v.y) - y0), y0 = v.y;
  if (y1 > v.y + v.height) y1 = v.y + v.height;
  rect[0] = x0, rect[1] = y0, rect[2] = x1, rect[3] = y1;
  if (x1 - x0 < 1 || y1 - y0 < 1) return;
  uint32_t* sh = d->shadow;
  glintDrawingModes(d);
  if (d->textureAddressModeShadow != 1) glintWriteReg(d, 0x070, d->textureAddressModeShadow = 1);
  glintWriteReg(d, 0x0D0, 7);
  // The texture's own size, as triangles program it.
  uint32_t size = uint32_t(texture->widthLog2 & 0xF) << 9 | uint32_t(texture->heightLog2 & 0xF) << 13 | 0xB;
  // For a 256 by 128 texture the logarithms 8 and 7 give 0x1000 | 0xE000 | 0xB = 0xF00B. The
  // shadow saves the write when the size is unchanged.
  if (d->textureSizeShadow != size) glintWriteReg(d, 0x0CE, d->textureSizeShadow = size);
  glintWriteReg(d, 0x0B0, texture->pixelOffset);
  if (texture->keyed) {
    glintWriteReg(d, 0x0B3, 3);
    glintWriteReg(d, 0x0B4, texture->keyColour);
  } else {
    // Must be written too, or the keying of the texture drawn before would stay on.
    glintWriteReg(d, 0x0B3, 0);
  }
  glintWriteReg(d, 0x0FC, 0);
  glintTrapezoid(d, x0, x1, y0, y1 - y0);
  // The wait comes before a run of plain stores and must cover at least as many as follow, here
  // six.
  glintWait(d, 10);
  glintStore(d, 0x071, uint32_t(sStart) << 4);
  glintStore(d, 0x074, uint32_t(tStart) << 4);
  glintStore(d, 0x072, uint32_t(sStep) << 4);
  // The two zeros are the step of s down the lines and of t along a line: the image is stretched
  // but not sheared or turned.
  glintStore(d, 0x075, 0);
  glintStore(d, 0x073, 0);
  glintStore(d, 0x076, uint32_t(tStep) << 4);
  if (depthFlag) {
#ifdef RLDDI_FIXED
    glintWriteReg(d, 0x135, uint32_t(depth >> 8));
#else
    glintWriteReg(d, 0x135, uint32_t(int32_t(uint32_t(depth) << 24) >> 8));
#endif
    sh[SH_DEPTH_READ] = ((sh[SH_DEPTH_READ] & ~0x200u & ~0x30000u) | 0x400);
    glintWriteShadow(d, SH_DEPTH_READ);
    glintWriteReg(d, 0x118, 1);
    sh[SH_DEPTH_MODE] = ((((sh[SH_DEPTH_MODE] & ~0x60u) | 0x10) & ~0x4u) | 0x8 | 1);
    glintWriteShadow(d, SH_DEPTH_MODE);
  } else {
    // Only bit 0 is cleared; the other mode bits keep their shadowed values for later drawing.
    sh[SH_DEPTH_MODE] &= ~1u;
    glintWriteShadow(d, SH_DEPTH_MODE);
  }
  // The command goes last, when the trapezoid, texture and depth registers are all in place.
  glintWriteReg(d, 0x007, 0x2040);
}

// Copies the half-open block x0..x1, y0..y1 to destX, destY. Nothing is clipped here, so the block
// must lie inside the image.
void glintWritePixels(GlintDriver* d, const RLDDIPixmap* image, int x0, int y0, int x1, int y1, int destX,
                      int destY) {
  int w = x1 - x0, h = y1 - y0;
  if (w < 1 || h < 1) return;
  const auto* rowStart = reinterpret_cast<const uint32_t*>(static_cast<const char*>(image->pixels) +
                                                           size_t(image->bytesPerLine) * size_t(y0)) + x0;
  glintWriteReg(d, 0x0FC, 0);
  glintTrapezoid(d, destX, destX + w, destY, h);
  d->shadow[SH_DEPTH_MODE] &= ~1u;
  glintWriteShadow(d, SH_DEPTH_MODE);
  // Here the command comes before the data: the pixels follow one write each, row by row, and
  // there must be exactly w * h of them.
  glintWriteReg(d, 0x007, 0x1040);
  for (int row = 0; row < h; ++row) {
    // Rows advance in whole 32-bit words, so bytesPerLine must be a multiple of 4.
    const uint32_t* pixel = rowStart + size_t(row) * size_t(image->bytesPerLine / 4);
    // The top byte is forced full: 0x00123456 goes out as 0xFF123456.
    for (int col = 0; col < w; ++col) glintWriteReg(d, 0x0FE, pixel[col] | 0xFF000000u);
  }
}
