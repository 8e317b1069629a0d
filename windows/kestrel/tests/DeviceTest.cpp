// Driver creation and the device module: the host program, the chip's
// initial registers per pixel format, row partial products, the palette of
// 8-bit screens, and the creations that must fail.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>

#include "Harness.h"
#include "tvtest/ProgramRun.h"

namespace kestreltest {
namespace {

using rlhost::RegisterWrite;

// Scans the whole log instead of stopping at the first match, because a register may be written
// several times and the last value is the one that stays. An absent tag gives 0, the same as a
// register set to 0, so pass found where the two must be told apart.
uint32_t lastWrite(const std::vector<RegisterWrite>& log, uint32_t tag, bool* found = nullptr) {
  uint32_t value = 0;
  bool seen = false;
  for (const RegisterWrite& w : log)
    if (w.tag == tag) value = w.value, seen = true;
  if (found) *found = seen;
  return value;
}

// Runs the host as a separate program with the float and the fixed build in one command line. A
// driver that loads but can't be created fails here too, since the text looked for includes the
// screen line printed after the version.
TEST(Host, LoadsBothBuildsPrintsTheirVersionAndCreatesADriver) {
  tvtest::ProgramResult r = tvtest::runStaged("bin/kestrelhost", {driverPath(false), driverPath(true)});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("kestrelf.so: interface version 1.90\ndriver: 640x480, 8 bits per pixel\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("kestreli.so: interface version 1.90\ndriver: 640x480, 8 bits per pixel\n"), std::string::npos)
      << r.out;
}

TEST(Host, RefusesALibraryThatIsNoDriver) {
  tvtest::ProgramResult r = tvtest::runStaged("bin/kestrelhost", {"/nonexistent/kestrelx.so"});
  // A library that can't be loaded ends with status 1, while a wrong command line ends with 2, as
  // the table in the next test shows.
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("kestrelhost:"), std::string::npos);
}

// In each row, out must open the standard output and err may stand anywhere in the error output.
// An empty string matches whatever was printed, so "" means the stream is not checked, not that it
// must be empty.
TEST(Host, CommandLines) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* out;
    const char* err;
  } cases[] = {
      {{"-h"}, 0, "usage: kestrelhost [--trace] DRIVER...\n", ""},
      {{"--help"}, 0, "usage: kestrelhost", ""},
      {{}, 2, "", "usage: kestrelhost"},
      {{"--tracing", "kestrelf"}, 2, "", "unknown option --tracing\nusage:"},
      // Bare names are found beside the host, with or without ".so".
      {{"kestrelf", "kestreli.so"}, 0, "", ""},
      {{"kestrelx"}, 1, "", "kestrelhost: kestrelx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "" : c.args[0]);
    tvtest::ProgramResult r = tvtest::runStaged("bin/kestrelhost", c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    // rfind with position 0 can match only at the very start, which makes this a prefix test. The
    // "--help" row can therefore stop in the middle of the usage line.
    EXPECT_EQ(r.out.rfind(c.out, 0), 0u) << r.out;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    // Picks out the row that loads both drivers by bare name. The "--tracing" row also has two
    // arguments, but its status is 2, so it is left out.
    if (c.args.size() == 2 && c.status == 0) {
      EXPECT_NE(r.out.find("/kestrelf.so: interface version 1.90\n"), std::string::npos) << r.out;
      EXPECT_NE(r.out.find("/kestreli.so: interface version 1.90\n"), std::string::npos) << r.out;
    }
  }
}

// One screen format with the register values expected from creation. When pixelSize is false the
// register 0x15A must not be written at all, and pixelSizeCode is then 0 because that is what
// lastWrite returns for an absent tag.
struct FormatCase {
  int bits;
  bool rgb;
  uint32_t dither, textureFormat, alphaBlend;
  bool pixelSize;
  uint32_t pixelSizeCode;
};

// The parameter goes to Session as its fixed flag: true loads the fixed build, false the float
// build.
class InitialRegisters : public ::testing::TestWithParam<bool> {};

TEST_P(InitialRegisters, FollowThePixelFormat) {
  const FormatCase cases[] = {{8, true, 0x42D, 0x3B, 0x2B00, true, 0},
                              {8, false, 0x438, 0x3E, 0x2E00, true, 0},
                              {16, true, 0x405, 0x31, 0x2100, true, 1},
                              {32, true, 0x400, 0x30, 0x2000, false, 0}};
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits, rgb " << c.rgb);
    // Session creates the driver twice and keeps the trace of the second creation, which starts in
    // the colour model chosen in between. Without that, the two 8-bit rows could not give
    // different registers.
    Session s(GetParam(), Screen{640, 480, c.bits, c.rgb});
    ASSERT_TRUE(s.ok());
    const std::vector<RegisterWrite>& log = s.creationTrace;
    EXPECT_EQ(lastWrite(log, 0x103), c.dither);
    EXPECT_EQ(lastWrite(log, 0x0B2), c.textureFormat);
    EXPECT_EQ(lastWrite(log, 0x102), c.alphaBlend);
    bool found = false;
    // The 8-bit rows expect code 0 and the 32-bit row expects no write, and lastWrite returns 0
    // for both. The found flag checked next is what separates them.
    EXPECT_EQ(lastWrite(log, 0x15A, &found), c.pixelSizeCode);
    EXPECT_EQ(found, c.pixelSize);
    // Width sits in the low half and height in the high half: 640 is 0x280 and 480 is 0x1E0, which
    // gives 0x01E00280.
    EXPECT_EQ(lastWrite(log, 0x033), 640u | 480u << 16);  // the surface's own size
    // Registers 0x134 and 0x130 are written twice during creation, as the order test below shows,
    // so these two checks concern the values left at the end.
    EXPECT_EQ(lastWrite(log, 0x134), 0x12u);
    EXPECT_EQ(lastWrite(log, 0x130), 0x10u);
  }
}

// Compares the complete list of tags, so a write that is added, dropped or moved fails the test,
// while a changed value does not. Four tags (0x118, 0x130, 0x131 and 0x134) appear twice on
// purpose; removing a repeat as redundant breaks the expected sequence.
TEST_P(InitialRegisters, AreWrittenInTheirOrder) {
  Session s(GetParam(), Screen{640, 480, 8, true});
  ASSERT_TRUE(s.ok());
  std::vector<uint32_t> tags;
  for (const RegisterWrite& w : s.creationTrace) tags.push_back(w.tag);
  const std::vector<uint32_t> expected = {0x034, 0x0D2, 0x0D0, 0x130, 0x131, 0x134, 0x105, 0x033, 0x030, 0x150,
                                          0x152, 0x151, 0x104, 0x157, 0x118, 0x158, 0x180, 0x181, 0x110, 0x112,
                                          0x111, 0x119, 0x118, 0x134, 0x131, 0x130, 0x039, 0x15A, 0x15B, 0x103,
                                          0x0B2, 0x0B1, 0x0B3, 0x102};
  EXPECT_EQ(tags, expected);
}

// A row width is given to the chip as a sum of up to three powers of two, where code n stands for
// 16 << n pixels and 0 for no term. So 640 = 512 + 128 has codes 5 and 3, 800 = 512 + 256 + 32 has
// 5, 4 and 1, and 1024 has the single code 6.
TEST_P(InitialRegisters, CarryTheRowPartialProducts) {
  const struct {
    int width;
    uint32_t codes;  // pp0 | pp1 << 3 | pp2 << 6
  } cases[] = {{640, 5 | 3 << 3}, {800, 5 | 4 << 3 | 1 << 6}, {1024, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    Session s(GetParam(), Screen{c.width, 480, 8});
    ASSERT_TRUE(s.ok());
    // The mask 0x1FF keeps the three 3-bit codes and ignores the other bits of the register. The
    // same codes must reach all three registers checked here, or their row lengths would disagree.
    EXPECT_EQ(lastWrite(s.creationTrace, 0x150) & 0x1FF, c.codes);
    EXPECT_EQ(lastWrite(s.creationTrace, 0x110) & 0x1FF, c.codes);
    EXPECT_EQ(lastWrite(s.creationTrace, 0x0B1) & 0x1FF, c.codes);
    EXPECT_EQ(lastWrite(s.creationTrace, 0x033), uint32_t(c.width) | 480u << 16);
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, InitialRegisters, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Fixed" : "Float"; });

TEST(Creation, RefusesRowsTheChipCannotAddress) {
  // 1000 pixels has six bits set: no three partial products describe it.
  Session s(false, Screen{1000, 480, 8});
  // Session gives up after its first failed creation, before it clears the log. The empty log
  // below therefore proves that the refused creation itself wrote no register.
  EXPECT_EQ(s.driver, nullptr);
  EXPECT_TRUE(rlhost::registerLog().empty());
  EXPECT_NE(std::find(rlhost::messageBoxes().begin(), rlhost::messageBoxes().end(),
                      "Glint: Unsupported surface size"),
            rlhost::messageBoxes().end());
}

// Makes one step of creation fail per pass: allocating the context, switching to it, then finding
// the register window. Session is not used because the failure has to be set between opening the
// library and creating the driver.
TEST(Creation, FailsWithoutAContextOrARegisterWindowAndWritesNothing) {
  for (int failure = 0; failure < 3; ++failure) {
    SCOPED_TRACE(failure);
    rlhost::reset();
    rlhost::DriverLibrary library;
    std::string error;
    ASSERT_TRUE(library.open(driverPath(false), &error)) << error;
    rlhost::escapeControl().failAllocate = failure == 0;
    rlhost::escapeControl().failSwitch = failure == 1;
    rlhost::escapeControl().noWindow = failure == 2;
    HWND window = rlhost::createWindow(640, 480);
    // Starts at -1 so that the 0 expected below can only have been stored by the driver, even
    // though the creation returned null.
    int status = -1;
    EXPECT_EQ(library.createOnWindow(window, 0, &status, 640, 480), nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(rlhost::registerLog().empty());
    // A creation that fails half way must give back what it had already taken, both memory blocks
    // and device contexts.
    EXPECT_EQ(rlhost::liveBlocks(), 0);
    EXPECT_EQ(rlhost::openDeviceContexts(), 0);
    // The third failure, a missing register window, is silent: its null entry turns into an empty
    // list below. Whole lists are compared, so an extra message box fails as well.
    const char* const shown[3] = {"Glint: Can't allocate context", "Glint: Can't switch context", nullptr};
    EXPECT_EQ(rlhost::messageBoxes(),
              shown[failure] ? std::vector<std::string>{shown[failure]} : std::vector<std::string>{});
    rlhost::destroyWindow(window);
  }
}

TEST(Creation, SurvivesStillDrawingAnswersOnEveryLock) {
  rlhost::reset();
  rlhost::DriverLibrary library;
  std::string error;
  ASSERT_TRUE(library.open(driverPath(false), &error)) << error;
  IDirectDraw* dd = nullptr;
  ASSERT_EQ(DirectDrawCreate(nullptr, &dd, nullptr), DD_OK);
  DDSURFACEDESC desc{};
  desc.dwSize = sizeof desc;
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  IDirectDrawSurface *primary = nullptr, *back = nullptr;
  dd->CreateSurface(&desc, &primary, nullptr);
  // The same descriptor is reused for the second surface. The primary needed no size, but the back
  // buffer must state its own, so the size flags are added before the second call.
  desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
  desc.dwWidth = 640, desc.dwHeight = 480;
  desc.ddsCaps.dwCaps = DDSCAPS_BACKBUFFER;
  dd->CreateSurface(&desc, &back, nullptr);
  // The two surfaces will answer "still drawing" 3 and 2 times. The total of 5 checked after
  // creation shows that the driver kept retrying each lock until it succeeded.
  rlhost::setStillDrawing(primary, 3);
  rlhost::setStillDrawing(back, 2);
  HWND window = rlhost::createWindow(320, 200);
  int status = -1;
  DdiModule* driver = library.createOnSurfaces(&status, 0, window, dd, primary, back, nullptr, 0, 1);
  ASSERT_NE(driver, nullptr);
  EXPECT_EQ(rlhost::stillDrawingAnswers(), 5);
  driver->service(driver, DDI_UPDATE, 0, nullptr);  // update mode 1: flip
  EXPECT_EQ(rlhost::flipCount(), 1);
  // No depth surface was given: the driver made one of the client's width and
  // twice its height (8 bits, client narrower than half the screen).
  const rlhost::SurfaceFacts& depth = rlhost::createdSurfaces().back();
  // Reads the newest entry of the created surfaces, so this check depends on the depth surface
  // being the last one the driver makes.
  EXPECT_EQ(depth.caps, DWORD(DDSCAPS_ZBUFFER));
  EXPECT_EQ(depth.width, 320);
  EXPECT_EQ(depth.height, 400);
  // The driver goes first because it was given these surfaces; the test then releases the
  // references it created itself. The block count at the end covers both sides.
  driver->destroy(driver);
  back->Release();
  primary->Release();
  dd->Release();
  rlhost::destroyWindow(window);
  EXPECT_EQ(rlhost::liveBlocks(), 0);
}

// On the 8-bit screen the depth surface is at most half the 640-pixel screen wide. A 416-wide
// client exceeds 320, so it gets 320 by 4 * 300 = 1200; a 288-wide one keeps its width and doubles
// its height, 2 * 200 = 400. On the 16-bit screen the client's size is used unchanged.
TEST(Creation, SizesTheDepthSurfaceByScreenDepthAndWidth) {
  const struct {
    int bits, width, height, depthWidth, depthHeight;
  } cases[] = {{8, 416, 300, 320, 1200}, {8, 288, 200, 288, 400}, {16, 416, 300, 416, 300}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits, " << c.width << " x " << c.height);
    rlhost::reset();
    rlhost::configureDisplay(rlhost::Display{640, 480, c.bits});
    rlhost::DriverLibrary library;
    std::string error;
    ASSERT_TRUE(library.open(driverPath(false), &error)) << error;
    HWND window = rlhost::createWindow(c.width, c.height);
    int status = -1;
    DdiModule* driver = library.createOnWindow(window, 0, &status, unsigned(c.width), unsigned(c.height));
    ASSERT_NE(driver, nullptr);
    bool found = false;
    for (const rlhost::SurfaceFacts& f : rlhost::createdSurfaces())
      if (f.caps == DDSCAPS_ZBUFFER && f.bitsPerPixel == 16) {
        // Without this flag the test would pass when no depth surface was made at all, since the
        // size checks in the loop would never run.
        found = true;
        EXPECT_EQ(f.width, c.depthWidth);
        EXPECT_EQ(f.height, c.depthHeight);
      }
    EXPECT_TRUE(found);
    driver->destroy(driver);
    rlhost::destroyWindow(window);
  }
}

TEST(Palette, TheColourCubeFillsEntries64To191OfAn8BitScreen) {
  Session s(false);
  ASSERT_TRUE(s.ok());
  DdiModuleConstructors constructors{};
  // Argument 1 chooses the same colour model that Session requests for RGB screens; the palette
  // examined below is the last one created after this request.
  s.device(DDI_GET_MODULE_CONSTRUCTORS, 1, &constructors);
  const std::vector<PALETTEENTRY>* gdi = rlhost::lastCreatedPalette();
  ASSERT_NE(gdi, nullptr);
  ASSERT_EQ(gdi->size(), 256u);
  for (int r = 0; r < 4; ++r)
    for (int g = 0; g < 8; ++g)
      for (int b = 0; b < 4; ++b) {
        // Red has 4 levels, green 8 and blue 4, which makes 128 entries with blue changing
        // fastest. The last one, r = 3, g = 7, b = 3, lands on 64 + 96 + 28 + 3 = 191. Green is
        // divided as an integer, so level 1 is 255 / 7 = 36.
        const PALETTEENTRY& e = (*gdi)[size_t(64 + 32 * r + 4 * g + b)];
        EXPECT_EQ(e.peRed, 85 * r);
        EXPECT_EQ(e.peGreen, 255 * g / 7);
        EXPECT_EQ(e.peBlue, 85 * b);
        EXPECT_EQ(e.peFlags, PC_RESERVED);
      }
  // The entries just outside the cube must not carry PC_RESERVED, which pins both of its ends.
  EXPECT_EQ((*gdi)[63].peFlags, 0);
  EXPECT_EQ((*gdi)[192].peFlags, 0);
  // The changed palette is realized at the next update, once.
  int realized = rlhost::realizeCount();
  s.device(DDI_UPDATE, 0, nullptr);
  s.device(DDI_UPDATE, 0, nullptr);
  EXPECT_EQ(rlhost::realizeCount(), realized + 1);
}

TEST(Palette, KeepsTheSystemColoursAndFreesTheRest) {
  for (bool fixed : {false, true}) {
    Session s(fixed);
    ASSERT_TRUE(s.ok());
    RLDDIColourTable* table = nullptr;
    ASSERT_EQ(s.device(DDI_GET_COLOUR_TABLE, 0, &table), DDI_OK);
    // The driver hands out a pointer to the colour table, and the cast relies on that table being
    // the start of an RLDDIPalette.
    auto* palette = reinterpret_cast<RLDDIPalette*>(table);
    const PALETTEENTRY* system = rlhost::systemPalette();
    for (int i = 0; i < 256; ++i) {
      const RLDDIPaletteEntry& e = palette->entries[i];
      // Entries 0 to 9 and 246 to 255 are the twenty system colours. They stay reserved with their
      // system values, and the 236 between them are free to allocate.
      if (i < 10 || i >= 246) {
        EXPECT_EQ(e.state, RLDDI_ENTRY_RESERVED) << i;
        EXPECT_EQ(e.red, system[i].peRed) << i;
        EXPECT_EQ(e.green, system[i].peGreen) << i;
        EXPECT_EQ(e.blue, system[i].peBlue) << i;
      } else {
        EXPECT_EQ(e.state, RLDDI_ENTRY_FREE) << i;
      }
    }
  }
}

TEST(Services, CodesNoModuleServesReturnTheirError) {
  Session s(false);
  ASSERT_TRUE(s.ok());
  EXPECT_EQ(s.device(99, 0, nullptr), DDI_ERR_UNSERVED);
  EXPECT_EQ(s.send(99, 0, nullptr), DDI_ERR_UNSERVED);
  EXPECT_EQ(s.device(DDI_TEXTURE_NOTIFY, 7, nullptr), DDI_OK);
  // The function table holds the device's own codes, not 32.
  EXPECT_NE(s.chain->functions.slot[DDI_CLEAR], nullptr);
  // Zeroed first, so that a slot the device does not fill stays null and can be tested.
  DdiFunctionTable own{};
  s.device(DDI_FILL_FUNCTIONS, 0, &own);
  // A null slot does not mean the code is unserved: the stream tests send DDI_SET_TEXTURE_KEY
  // straight to the device and get DDI_OK.
  EXPECT_EQ(own.slot[DDI_SET_TEXTURE_KEY], nullptr);
  EXPECT_NE(own.slot[DDI_GET_SURFACE_INFO], nullptr);
}

TEST(Services, SurfaceInfoTellsTheBuild) {
  for (bool fixed : {false, true}) {
    Session s(fixed, Screen{640, 480, 16});
    ASSERT_TRUE(s.ok());
    uint32_t info[9] = {};
    s.device(DDI_GET_SURFACE_INFO, 0, info);
    EXPECT_EQ(info[0], 640u);
    EXPECT_EQ(info[2], 16u);
    EXPECT_EQ(info[3], 0xF800u);
    // Bytes 32 and 33 are the first two bytes of info[8], which holds separate byte fields instead
    // of one number. Byte 32 is 1 for the float build and 0 for the fixed one.
    auto* bytes = reinterpret_cast<uint8_t*>(info);
    EXPECT_EQ(bytes[32], fixed ? 0 : 1);
    EXPECT_EQ(bytes[33], 2);
  }
}

TEST(Services, TextureFormatsOtherThan32BitRgbGiveWayToTheDefault) {
  Session s(false, Screen{640, 480, 32});
  ASSERT_TRUE(s.ok());
  RLDDIPixmap wanted{};
  wanted.bitsPerPixel = 32, wanted.trueColour = 1;
  wanted.redMask = 0xFF, wanted.greenMask = 0xFF00, wanted.blueMask = 0xFF0000;
  // The request passes the address of this pointer. A format the driver accepts leaves it alone;
  // otherwise the driver points it at a format of its own, so the caller must read the answer
  // through the pointer and not from its own pixmap.
  const RLDDIPixmap* format = &wanted;
  s.device(DDI_CHOOSE_TEXTURE_FORMAT, 0, &format);
  EXPECT_EQ(format, &wanted);
  RLDDIPixmap bgr = wanted;
  // Swapping red and blue is enough for a refusal, although the depth is still 32 bits. The
  // default that replaces it has red in the low byte again.
  bgr.redMask = 0xFF0000, bgr.blueMask = 0xFF;
  format = &bgr;
  s.device(DDI_CHOOSE_TEXTURE_FORMAT, 0, &format);
  ASSERT_NE(format, &bgr);
  EXPECT_EQ(format->redMask, 0xFFu);
  EXPECT_EQ(format->bitsPerPixel, 32);
}

TEST(Frames, ClearFillsTheBackgroundColourAndUpdateBlitsRectangles) {
  Session s(false, Screen{640, 480, 32});
  ASSERT_TRUE(s.ok());
  s.setViewport(0, 0, 640, 480);
  DdiBackground background{0x00112233, {}, nullptr};
  s.send(DDI_SET_BACKGROUND, 0, &background);
  std::vector<RegisterWrite> log = s.record([&] { s.send(DDI_CLEAR, 0, nullptr); });
  // The background arrives as 0x00112233; its first and third colour bytes change places and the
  // top byte is set, giving 0xFF332211.
  EXPECT_EQ(lastWrite(log, 0x0FD), 0xFF332211u);
  EXPECT_EQ(lastWrite(log, 0x135), 0xFFFFu);
  // Both the depth clear and the fill restore the modes they changed.
  EXPECT_EQ(lastWrite(log, 0x134), 0x12u);
  EXPECT_EQ(lastWrite(log, 0x157), 1u);
  RECT rects[2] = {{0, 0, 10, 10}, {20, 20, 30, 30}};
  s.send(DDI_UPDATE, 2, rects);
  EXPECT_EQ(rlhost::bltCount(), 2);
  // bltCount adds up over the session, so staying at 2 means that an update with no rectangles
  // copies nothing.
  s.send(DDI_UPDATE, 0, nullptr);
  EXPECT_EQ(rlhost::bltCount(), 2);
}

}  // namespace
}  // namespace kestreltest

namespace kestreltest {
namespace {

TEST(Textures, PaletteTexturesAreLoadedOnFirstUseThroughTheirLitPalette) {
  for (bool fixed : {false, true}) {
    Session s(fixed);
    ASSERT_TRUE(s.ok());
    s.setViewport(0, 0, 640, 480);
    // Three bytes per colour. There is room for four colours, but paletteSize is 3 and the texels
    // use indexes 0 to 2, so the fourth is never referred to.
    uint8_t colours[3 * 4] = {255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0};
    uint8_t texels[4 * 2] = {0, 1, 2, 0, 1, 2, 0, 1};
    RLDDIPixmap pixmap{};
    pixmap.width = 4, pixmap.height = 2, pixmap.bitsPerPixel = 8, pixmap.bytesPerLine = 4;
    pixmap.pixels = texels, pixmap.paletteSize = 3, pixmap.palette = colours;
    DdiTextureRequest request{&pixmap, nullptr};
    ASSERT_EQ(s.send(DDI_CREATE_TEXTURE, 0, &request), DDI_OK);
    DdiMaterial m{};
    m.diffuse = 0xFFFFFFFF;
    m.mode = 4;
    m.texture = request.texture;
    DdiColourLookup lookup{&m, 0, 0, 0};
    ASSERT_EQ(s.send(DDI_LOOKUP_COLOUR, 0, &lookup), DDI_OK);
    EXPECT_EQ(s.send(DDI_CHECK_RAMPS, 0, &m), 1);

    DdiTLVertex v[3] = {s.vertex(10, 10, 0.5), s.vertex(60, 10, 0.5), s.vertex(30, 50, 0.5)};
    DdiTriangle t{{&v[0], &v[1], &v[2]}, 0x0280, 0};
    DdiRenderState state{};
    state.texture = request.texture;
    rlhost::ExecuteBuffer buffer;
    buffer.state(state);
    buffer.triangles(DDI_OP_TRIANGLES_TEXTURED, &t, 1);
    buffer.end();
    int32_t* indexMap = nullptr;
    s.device(DDI_GET_INDEX_MAP, 0, &indexMap);
    // Runs the same stream twice. The first pass sends 4 * 2 = 8 texel words through 0x0FE; the
    // second sends none, because the texture is already loaded.
    for (int pass = 0; pass < 2; ++pass) {
      std::vector<RegisterWrite> log = s.execute(buffer);
      int words = 0;
      for (const RegisterWrite& w : log) words += w.tag == 0x0FE;
      EXPECT_EQ(words, pass == 0 ? 8 : 0) << "pass " << pass;  // loaded once
      EXPECT_EQ(lastWrite(log, 0x0D0), 7u);
      // Face colour 0x0280 is index 2.5: entry 3 of the index map.
      EXPECT_EQ(lastWrite(log, 0x0FD), 0xFF000000u | (uint32_t(indexMap[3]) & 0xFF));
    }
    // Created by a direct request and not by Session::texture, so the session's destructor does
    // not know of it and the test must destroy it.
    s.send(DDI_DESTROY_TEXTURE, 0, request.texture);
  }
}

TEST(Version, AnotherModuleMustSpeakInterface190) {
  Session s(false);
  ASSERT_TRUE(s.ok());
  typedef int (*Check)(void*);
  auto check = reinterpret_cast<Check>(dlsym(s.library.handle(), "glintCheckVersion"));
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check(s.library.handle()), 0);
  // A null name gives a handle to the running test program itself, a valid module that is not a
  // driver.
  void* self = dlopen(nullptr, RTLD_NOW);
  EXPECT_EQ(check(self), RLDDI_ERR_VERSION);  // no version export
  // The list holds exactly one error, which also proves that the driver's successful check of
  // itself raised none.
  EXPECT_EQ(rlhost::raisedErrors(), std::vector<int>{RLDDI_ERR_VERSION});
}

}  // namespace
}  // namespace kestreltest
