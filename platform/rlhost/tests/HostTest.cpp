// The host's own parts: the logged register window, the colour objects,
// DirectDraw over memory and the escape.
#include <gtest/gtest.h>

#include <cstring>

#include "rlhost/host.h"
#include "rlhost/loader.h"
#include "rlhost/rlddi.h"

namespace {

// Checks the host's services directly, with no driver loaded. The fixture resets the host before
// each test, so logs, counters and open contexts can be compared with exact values. The tests work
// through the same hooks and interfaces a driver would use, then compare returned values, memory
// layout or the host's own counts.
class Host : public ::testing::Test {
 protected:
  void SetUp() override { rlhost::reset(); }
};

TEST_F(Host, EveryStoreIntoTheRegisterWindowIsLoggedInOrder) {
  volatile uint32_t* window = rlhost::registerWindow();
  EXPECT_NE(window[8], 0u);  // free input entries
  window[512 + 0x007] = 0x40;
  window[512 + 0x103] = 0x42D;
  // Repeats an earlier value on purpose: the log records stores, not changes, so a third entry
  // must appear.
  window[512 + 0x007] = 0x40;
  std::vector<rlhost::RegisterWrite> expected = {{0x007, 0x40}, {0x103, 0x42D}, {0x007, 0x40}};
  EXPECT_EQ(rlhost::registerLog(), expected);
  // The page stays readable while logging, so reading a register back adds no entry.
  EXPECT_EQ(window[512 + 0x103], 0x42Du);
  EXPECT_EQ(rlhost::formatRegisterLog(expected), "007 00000040\n103 0000042D\n007 00000040\n");

  rlhost::setRegisterLogging(false);
  window[512 + 0x005] = 1;
  // With logging off the page is writable, the store does not fault, and the count stays at 3.
  EXPECT_EQ(rlhost::registerLog().size(), 3u);
}

TEST_F(Host, PaletteHandsOutFreeEntriesThenTheNearestColour) {
  RLDDIPalette* palette = RLDDICreatePalette(4);
  RLDDIPaletteSetColour(palette, 0, 0, 0, 0);
  // Setting entries 0 and 3 takes them out of the free ones, which leaves 1 and 2 to hand out.
  RLDDIPaletteSetColour(palette, 3, 255, 255, 255);
  RLDDIColourTable* table = &palette->colours;
  EXPECT_EQ(table->allocate(table, 200, 0, 0), 1u);
  EXPECT_EQ(table->allocate(table, 200, 0, 0), 1u);  // shared
  EXPECT_EQ(table->allocate(table, 0, 200, 0), 2u);
  EXPECT_EQ(table->allocate(table, 250, 250, 250), 3u);  // full: nearest
  table->release(table, 1);
  // Entry 1 was handed out twice, so it takes two releases before it is free again.
  table->release(table, 1);
  EXPECT_EQ(palette->entries[1].state, RLDDI_ENTRY_FREE);
  RLDDIDestroyPalette(palette);
}

TEST_F(Host, RampMapFitsRampsIntoGapsAndRefusesWhenFull) {
  RLDDIRGBMap* rgb = RLDDICreateRGBMap(0xF800, 0x07E0, 0x001F);
  // Full red fills the five bits of 0xF800 and full blue those of 0x001F, together 0xF81F.
  EXPECT_EQ(rgb->colours.allocate(&rgb->colours, 255, 0, 255), 0xF81Fu);
  RLDDIIndirectColourmap* colours = RLDDICreateIndirectColourmap(&rgb->colours, 16);
  RLDDIRampmap* map = RLDDICreateRampmap(colours);
  RLDDIRamp* a = RLDDIRampmapAllocate(map, 8);
  RLDDIRamp* b = RLDDIRampmapAllocate(map, 8);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(b->base, 8);
  // Two ramps of 8 use up all 16 indices, so even a single one is refused.
  EXPECT_EQ(RLDDIRampmapAllocate(map, 1), nullptr);
  RLDDIRampmapFree(map, a);
  // Freeing the first ramp opens a gap at 0 to 7, and the new ramp of 4 must start there.
  RLDDIRamp* c = RLDDIRampmapAllocate(map, 4);
  EXPECT_EQ(c->base, 0);
  map->target->setColour(map->target, 3, 0, 255, 0);
  EXPECT_EQ(RLDDIIndirectColourmapGetMap(colours)[3], 0x07E0);
  RLDDIDestroyRampmap(map);
  // The colour map refers to the RGB map's table, so it is freed before that map.
  lpRLDDIFree(colours);
  RLDDIDestroyRGBMap(rgb);
}

TEST_F(Host, SurfacesShareOneArenaAndLocksRetryWhileStillDrawing) {
  IDirectDraw* dd = nullptr;
  ASSERT_EQ(DirectDrawCreate(nullptr, &dd, nullptr), DD_OK);
  DDSURFACEDESC desc{};
  desc.dwSize = sizeof desc;
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  IDirectDrawSurface *primary = nullptr, *depth = nullptr;
  ASSERT_EQ(dd->CreateSurface(&desc, &primary, nullptr), DD_OK);
  desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_ZBUFFERBITDEPTH;
  desc.dwWidth = 64, desc.dwHeight = 32, desc.dwZBufferBitDepth = 16;
  desc.ddsCaps.dwCaps = DDSCAPS_ZBUFFER;
  ASSERT_EQ(dd->CreateSurface(&desc, &depth, nullptr), DD_OK);
  // The first two locks are answered as still drawing and the third succeeds, which the counter
  // confirms below.
  rlhost::setStillDrawing(depth, 2);
  EXPECT_EQ(depth->Lock(nullptr, &desc, 0, nullptr), DDERR_WASSTILLDRAWING);
  EXPECT_EQ(depth->Lock(nullptr, &desc, 0, nullptr), DDERR_WASSTILLDRAWING);
  ASSERT_EQ(depth->Lock(nullptr, &desc, 0, nullptr), DD_OK);
  // 64 pixels of 16 bits make a pitch of 128 bytes.
  EXPECT_EQ(desc.lPitch, 128);
  EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, 16u);
  char* depthMemory = static_cast<char*>(desc.lpSurface);
  ASSERT_EQ(primary->Lock(nullptr, &desc, 0, nullptr), DD_OK);
  // The depth surface starts right behind the primary, which was created first and takes one byte
  // for each of its 640 x 480 pixels.
  EXPECT_EQ(depthMemory - static_cast<char*>(desc.lpSurface), 640 * 480);
  EXPECT_EQ(rlhost::stillDrawingAnswers(), 2);
  depth->Release();
  primary->Release();
  dd->Release();
}

TEST_F(Host, EscapeAllocatesAContextAndMapsTheRegisterWindow) {
  HDC dc = GetDC(nullptr);
  char input[14] = {1};
  uint32_t handle = 0;
  ASSERT_EQ(ExtEscape(dc, 15677, 14, input, 4, reinterpret_cast<char*>(&handle)), 1);
  input[0] = 8;
  // The handle sits at byte 2, which is not aligned for a 32-bit store, hence the copy.
  std::memcpy(input + 2, &handle, 4);
  int selector = ExtEscape(dc, 15677, 14, input, 0, nullptr);
  ASSERT_NE(selector, 0);
  // The selector goes in the high 16 bits, with offset 0 in the low ones.
  EXPECT_EQ(MapSLFix(DWORD(selector) << 16), const_cast<uint32_t*>(rlhost::registerWindow()));
  rlhost::escapeControl().failSwitch = true;
  EXPECT_EQ(ExtEscape(dc, 15677, 14, input, 0, nullptr), 0);
  ReleaseDC(nullptr, dc);
  EXPECT_EQ(rlhost::openDeviceContexts(), 0);
}

TEST_F(Host, ExecuteBufferLaysInstructionsOutOnEightBytes) {
  rlhost::ExecuteBuffer buffer;
  buffer.state(DdiRenderState{});
  DdiTriangle triangle{};
  buffer.triangles(DDI_OP_TRIANGLES_SMOOTH, &triangle, 1);
  buffer.end();
  DdiExecute* e = buffer.record();
  // The 4-byte exit header takes 8 bytes because the buffer rounds up.
  EXPECT_EQ(e->bytes, sizeof(DdiStateInstruction) + sizeof(DdiTriangleInstruction) + 8);
  // Steps by the first instruction's length, the way a reader walks the stream.
  auto* second = reinterpret_cast<DdiTriangleInstruction*>(reinterpret_cast<char*>(e->first) +
                                                             e->first->length);
  EXPECT_EQ(second->head.opcode, DDI_OP_TRIANGLES_SMOOTH);
  EXPECT_EQ(second->first, &triangle);
  EXPECT_EQ(rlhost::hostValue(1.5, true), 0x18000u);
  // The count is a plain integer, so it is read with no fraction bits.
  EXPECT_DOUBLE_EQ(rlhost::readValue(&second->count, true, 0), 1.0);
}

}  // namespace
