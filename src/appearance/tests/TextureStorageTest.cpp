// The texture tool's operations on texture nodes without a window: setting
// an image from files and URLs by storage type, carrying images into the
// scene folder as objects load, beside a file saved elsewhere, clearing them
// for the clipboard, and counting textured objects.
#include <gtest/gtest.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTexture2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ProjectFixture.h"
#include "YqlTextureEditor.h"
#include "YqmMain.h"
#include "YqmProject.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqnRenderKit.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "tvtest/LoopbackHttp.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"
#include "sgiimage.h"

namespace {

// Runs the texture tool on bare texture nodes and objects, with images from fixture files and from
// a loopback HTTP server whose replies are put together here. The storage type set on the tool
// decides whether an image is linked, copied or encoded, so each test sets it before the call it
// concerns. A script in front of the PATH stands in for the question box; it logs every box and
// answers for the user. Tests then compare the nodes, the folders on disk and the log.
std::string http(const std::string& body, int status = 200) {
  return "HTTP/1.0 " + std::to_string(status) + (status == 200 ? " OK" : " Not Found") +
         "\r\nContent-Type: application/octet-stream\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\n\r\n" + body;
}

// A node without pixels reports a size of zero, so both sides and the component count have to be
// above it.
bool holdsImage(SoTexture2* t) {
  SbVec2s size;
  int components = 0;
  t->image.getValue(size, components);
  return size[0] > 0 && size[1] > 0 && components > 0;
}

std::string nameOf(SoTexture2* t) { return t->filename.getValue().getString(); }

// These three helpers use lstat, so a link counts as a link and not as the plain file it points
// to, and exists also finds a link whose target is gone.
bool isLink(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool isPlainFile(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

class TextureStorage : public ProjectFixture {
 protected:
  // The environment is in place before the project fixture starts, so whatever that starts sees
  // the private home folder and the question script.
  void SetUp() override {
    mkdir(dir.file("home").c_str(), 0755);
    home.reset(new tvtest::ScopedEnv("HOME", dir.file("home")));
    // The question stand-in logs every box and answers $ANSWER ("Yes").
    mkdir(dir.file("bin").c_str(), 0755);
    // Each argument is logged with a bar after it and each box ends its line, so the log can be
    // searched for part of a message.
    dir.write("bin/xconfirm",
              "#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\" >> \"$CONFIRM_LOG\"; done\n"
              "echo >> \"$CONFIRM_LOG\"\necho \"${ANSWER:-Yes}\"\n");
    chmod(dir.file("bin/xconfirm").c_str(), 0755);
    // The script's folder comes first so that it is found before an installed program of that
    // name; the system folders stay for cp and rm.
    path.reset(new tvtest::ScopedEnv("PATH", dir.file("bin") + ":/usr/bin:/bin"));
    log.reset(new tvtest::ScopedEnv("CONFIRM_LOG", dir.file("confirm.log")));
    ProjectFixture::SetUp();
    tool = YqmToolMgr::toolOf<YqlTextureEditor>(YqmToolMgr::TEXTURE);
    // Whether the fetch question was asked is remembered across calls, so without this a test
    // would depend on the ones before it.
    YqlTextureEditor::resetFetchQuestion();
    sgi = tvtest::fixturePath("sgi/hopper.rgb");
    gif = tvtest::fixturePath("gif/hopper_89a.gif");
  }
  void TearDown() override {
    // The project is closed while the private environment still holds; the variables are then put
    // back in reverse order.
    ProjectFixture::TearDown();
    log.reset();
    path.reset();
    home.reset();
  }
  std::string asked() { return tvtest::readFile(dir.file("confirm.log")); }
  // Counts places in the whole log where the text occurs, not boxes. Tests that need a count for
  // one step remove the log first.
  int timesAsked(const std::string& part) {
    std::string all = asked();
    int n = 0;
    for (size_t at = all.find(part); at != std::string::npos; at = all.find(part, at + 1)) n++;
    return n;
  }
  SoTexture2* newTexture() {
    SoTexture2* t = (SoTexture2*)SoTexture2::getClassTypeId().createInstance();
    // An Inventor node starts with a count of zero, and a passing ref and unref would delete it.
    // This reference holds it until the destructor of the fixture.
    t->ref();
    owned.push_back(t);
    return t;
  }
  // An object whose layer 0 and own texture name the given files.
  YqnTarvoKit* objectNaming(const std::vector<std::string>& names) {
    YqnTarvoKit* kit = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
    kit->ref();
    objects.push_back(kit);
    // TRUE creates the render part when the object has none, so even an empty list of names yields
    // an object with that part.
    YqnRenderKit* render = (YqnRenderKit*)kit->getPart("render", TRUE);
    for (size_t i = 0; i < names.size(); i++) render->getTexture((int)i)->filename.setValue(names[i].c_str());
    return kit;
  }
  // Runs after TearDown, so the nodes are still valid while the project is being closed.
  ~TextureStorage() override {
    for (SoTexture2* t : owned) t->unref();
    for (YqnTarvoKit* k : objects) k->unref();
  }

  std::unique_ptr<tvtest::ScopedEnv> home, path, log;
  YqlTextureEditor* tool = nullptr;
  std::string sgi, gif;
  std::vector<SoTexture2*> owned;
  std::vector<YqnTarvoKit*> objects;
};

// Each storage type and each kind of name through setFilename: SGI images
// are linked by name (type 3 encodes them), other formats and fetched
// images are encoded, a missing file changes nothing.
TEST_F(TextureStorage, SetFilenameLinksOrEncodesByStorageTypeAndFormat) {
  tvtest::LoopbackHttp server([&](const std::string& request) {
    return request.find("GET /hopper.rgb") != std::string::npos ? http(tvtest::readFile(sgi)) : http("", 404);
  });
  mkdir(dir.file("sub").c_str(), 0755);
  // The relative name in the last row stands for this copy.
  std::string nested = dir.file("sub/hopper.rgb");
  ASSERT_EQ(system(("cp " + sgi + " " + nested).c_str()), 0);
  // What one name should lead to; the index into both arrays is the storage type. A name with
  // neither flag set must leave the node without an image and the origin untouched.
  struct Row {
    std::string name;
    bool linked[4];   // by type 0..3
    bool encoded[4];
    std::string format;  // the origin's format when set
  };
  const Row rows[] = {
      {sgi, {1, 1, 1, 0}, {0, 0, 0, 1}, "sgi"},
      {gif, {0, 0, 0, 0}, {1, 1, 1, 1}, "gif"},
      {dir.file("missing.rgb"), {0, 0, 0, 0}, {0, 0, 0, 0}, ""},
      {server.url("/hopper.rgb"), {0, 0, 0, 0}, {1, 1, 1, 1}, "sgi"},
      {"sub/hopper.rgb", {1, 1, 1, 0}, {0, 0, 0, 1}, "sgi"},
  };
  for (const Row& row : rows) {
    for (int type = 0; type < 4; type++) {
      SCOPED_TRACE(row.name + " type " + std::to_string(type));
      tool->setStorageType(type);
      SoTexture2* t = newTexture();
      YqnTarvoKit* kit = objectNaming({});
      YqnRenderKit* render = (YqnRenderKit*)kit->getPart("render", TRUE);
      YqlTextureEditor::setFilename(t, row.name.c_str(), nullptr, render);
      // Linked means that the node carries the name exactly as given; encoded means that it holds
      // pixels and its name is empty.
      EXPECT_EQ(nameOf(t) == row.name, row.linked[type]);
      EXPECT_EQ(holdsImage(t) && nameOf(t).empty(), row.encoded[type]);
      if (row.linked[type] || row.encoded[type]) {
        EXPECT_EQ(std::string(render->originalTexturePath.getValue().getString()), row.name);
        if (!row.format.empty() && row.encoded[type])
          EXPECT_EQ(std::string(render->originalFormat.getValue().getString()), row.format);
      } else {
        // A single dot is what the origin holds as long as no image has been set.
        EXPECT_EQ(std::string(render->originalTexturePath.getValue().getString()), ".");
      }
    }
  }
  EXPECT_GE(timesAsked("Could not open file: "), 1);
  // Choosing the same SGI file again leaves its origin alone.
  tool->setStorageType(0);
  SoTexture2* t = newTexture();
  YqnRenderKit* render = (YqnRenderKit*)objectNaming({})->getPart("render", TRUE);
  YqlTextureEditor::setFilename(t, sgi.c_str(), nullptr, render);
  // A marker in place of the real path: had the second call counted as a new choice, it would have
  // been overwritten.
  render->originalTexturePath = "kept";
  YqlTextureEditor::setFilename(t, sgi.c_str(), nullptr, render);
  EXPECT_STREQ(render->originalTexturePath.getValue().getString(), "kept");
  // An empty name takes the file away and a decal becomes modulate.
  t->model = SoTexture2::DECAL;
  // The render kit may be null, in which case there is no origin to record.
  YqlTextureEditor::setFilename(t, "", nullptr, nullptr);
  EXPECT_EQ(nameOf(t), "");
  EXPECT_EQ(t->model.getValue(), SoTexture2::MODULATE);
}

TEST_F(TextureStorage, TwoFailedFetchesAskOnce) {
  tvtest::LoopbackHttp server(http("", 404));
  SoTexture2* t = newTexture();
  YqlTextureEditor::setFilename(t, server.url("/a.rgb").c_str(), nullptr, nullptr);
  YqlTextureEditor::setFilename(t, server.url("/b.rgb").c_str(), nullptr, nullptr);
  // The first failure asks and the second goes by that answer, so two failed addresses give one
  // question and one notice.
  EXPECT_EQ(timesAsked("Could not fetch remote URL. Still create a texture map?"), 1);
  EXPECT_EQ(timesAsked("Alright, you'll not be able to see the texture image"), 1);
  EXPECT_FALSE(holdsImage(t));
}

// An image wider than a texture node holds is refused with a message naming
// it, from a file or a URL, and the node stays as it was.
TEST_F(TextureStorage, ImagesWiderThanATextureTakesAreRefusedWithAMessage) {
  std::string wide = dir.file("wide.rgb");
  // A texture node keeps its size in shorts, at most 32767, so this width is one pixel too many.
  // One row in three channels is enough to test it.
  IMAGE* image = iopen(wide.c_str(), "w", VERBATIM(1), 3, 32768, 1, 3);
  ASSERT_NE(image, nullptr);
  std::vector<unsigned short> row(32768, 200);
  for (unsigned z = 0; z < 3; z++) ASSERT_GE(putrow(image, row.data(), 0, z), 0);
  // The file is closed before any use, so that the complete image is on disk when the tool opens
  // it and the server sends it.
  ASSERT_EQ(iclose(image), 0);
  tvtest::LoopbackHttp server([&](const std::string&) { return http(tvtest::readFile(wide)); });
  tool->setStorageType(YqlTextureEditor::ENCODE);
  SoTexture2* t = newTexture();
  YqlTextureEditor::setFilename(t, wide.c_str(), nullptr, nullptr);
  EXPECT_FALSE(holdsImage(t));
  EXPECT_EQ(timesAsked("The image " + wide + " is larger than a texture takes (at most 32767 pixels on a side)"), 1);
  YqlTextureEditor::setFilename(t, server.url("/wide.rgb").c_str(), nullptr, nullptr);
  EXPECT_FALSE(holdsImage(t));
  // A fetched image gets a message of its own, without a file name.
  EXPECT_EQ(timesAsked("The fetched image is larger than a texture takes"), 1);
  // Linked by name, and as a loaded scene names it.
  tool->setStorageType(0);
  YqlTextureEditor::setFilename(t, wide.c_str(), nullptr, nullptr);
  EXPECT_FALSE(holdsImage(t));
  // The log still holds the message of the first try, so two means one more for the linked name.
  EXPECT_EQ(timesAsked("The image " + wide + " is larger than a texture takes"), 2);
  // Inventor loads the image as it reads the filename field, a path that does not go through
  // setFilename. The text holds a single node, which is why the result can be cast to a texture.
  SoNode* scene = YqnUtil::readString(("#Inventor V2.1 ascii\nTexture2 { filename \"" + wide + "\" }\n").c_str());
  ASSERT_NE(scene, nullptr);
  scene->ref();
  EXPECT_FALSE(holdsImage((SoTexture2*)scene));
  scene->unref();
}

// Loading: images beside the loaded file come into the scene folder by the
// storage type; names that leave the folder or are no images bring nothing
// and are told once.
TEST_F(TextureStorage, ReadBringsImagesIntoTheSceneFolderOnlyFromInsideIt) {
  std::string scenes = manager->getProject()->sceneDir;
  tvtest::ScratchDir other;
  mkdir(other.file("load").c_str(), 0755);
  mkdir(other.file("load/textures").c_str(), 0755);
  std::string from = other.file("load");
  // x.rgb is a real image one level above the loaded folder, so "../x.rgb" can be refused for its
  // place alone and not for being absent.
  ASSERT_EQ(system(("cp " + sgi + " " + from + "/wood.rgb && cp " + sgi + " " + from + "/textures/brick.rgb && cp " +
                    sgi + " " + other.file("x.rgb"))
                       .c_str()),
            0);
  other.write("load/notes.txt", "no image");
  // The position is the texture layer: the checks below take wood.rgb as layer 0 and notes.txt as
  // layer 3.
  const std::vector<std::string> names = {"wood.rgb", "textures/brick.rgb", "../x.rgb", "notes.txt", "missing.rgb"};
  for (int type : {1, 0, 2, 3}) {
    SCOPED_TRACE("type " + std::to_string(type));
    // An image already in the scene folder is used as it is, so a leftover of the previous type
    // would hide what this one does.
    ASSERT_EQ(system(("rm -rf " + scenes + "/wood.rgb " + scenes + "/textures").c_str()), 0);
    unlink(dir.file("confirm.log").c_str());
    tool->setStorageType(type);
    YqnTarvoKit* kit = objectNaming(names);
    YqnRenderKit* render = (YqnRenderKit*)kit->getPart("render", TRUE);
    YqlTextureEditor::read(kit, from.c_str(), scenes.c_str());
    // Type 1 copies, types 0 and 2 link, and type 3 puts the pixels into the node and leaves no
    // file.
    if (type == 1) {
      EXPECT_TRUE(isPlainFile(scenes + "/wood.rgb"));
      EXPECT_TRUE(isPlainFile(scenes + "/textures/brick.rgb")) << "sub-folders are made";
    } else if (type == 3) {
      EXPECT_FALSE(exists(scenes + "/wood.rgb"));
      EXPECT_TRUE(holdsImage(render->getTexture(0)));
    } else {
      EXPECT_TRUE(isLink(scenes + "/wood.rgb"));
      EXPECT_TRUE(isLink(scenes + "/textures/brick.rgb"));
    }
    if (type != 3) {
      EXPECT_EQ(nameOf(render->getTexture(0)), from + "/wood.rgb") << "the absolute source";
      EXPECT_EQ(std::string(render->originalTexturePath.getValue().getString()), from + "/wood.rgb");
    }
    EXPECT_FALSE(exists(scenes + "/../x.rgb"));
    EXPECT_FALSE(exists(scenes + "/notes.txt"));
    EXPECT_EQ(nameOf(render->getTexture(3)), "notes.txt") << "a text file is not taken as an image";
    // One box covers the whole load, with a reason for each name that was left out.
    EXPECT_EQ(timesAsked("were not brought into the scene folder"), 1);
    // Encoded, an image outside takes no place in the folder.
    EXPECT_EQ(asked().find("../x.rgb: names a place outside the scene folder") != std::string::npos, type != 3);
    EXPECT_NE(asked().find("notes.txt: not an image"), std::string::npos);
    EXPECT_NE(asked().find("missing.rgb: not found"), std::string::npos);
  }
  // A copy already in the scene folder is used, never copied over.
  tool->setStorageType(1);
  // The text is no image; it marks the file, so that being copied over would show.
  tvtest::writeFile(scenes + "/wood.rgb", "mine");
  YqlTextureEditor::read(objectNaming({"wood.rgb"}), from.c_str(), scenes.c_str());
  EXPECT_EQ(tvtest::readFile(scenes + "/wood.rgb"), "mine");
  tool->setStorageType(0);
}

TEST_F(TextureStorage, RemoteTexturesOfALoadAreFetchedAfterOneQuestion) {
  tvtest::LoopbackHttp server([&](const std::string& request) {
    return request.find("GET /good.rgb") != std::string::npos ? http(tvtest::readFile(sgi)) : http("", 404);
  });
  // One image that exists and two that do not: a single question covers the three, and a single
  // notice the two failures.
  YqnTarvoKit* kit = objectNaming({server.url("/good.rgb"), server.url("/bad1.rgb"), server.url("/bad2.rgb")});
  YqnRenderKit* render = (YqnRenderKit*)kit->getPart("render", TRUE);
  YqlTextureEditor::read(kit, dir.path().c_str(), manager->getProject()->sceneDir.c_str());
  EXPECT_EQ(timesAsked("remote texture image(s). Fetch them now?"), 1);
  EXPECT_TRUE(holdsImage(render->getTexture(0)));
  EXPECT_EQ(timesAsked("Some remote texture images could not be fetched"), 1);
  EXPECT_EQ(timesAsked("Could not fetch remote URL."), 0) << "no question per image";
  // "No" fetches nothing.
  setenv("ANSWER", "No", 1);
  YqnTarvoKit* again = objectNaming({server.url("/good.rgb")});
  YqlTextureEditor::read(again, dir.path().c_str(), manager->getProject()->sceneDir.c_str());
  unsetenv("ANSWER");
  EXPECT_FALSE(holdsImage(((YqnRenderKit*)again->getPart("render", TRUE))->getTexture(0)));
}

// Saving elsewhere: the images named relative to the scene folder appear
// beside the saved file by the storage type.
TEST_F(TextureStorage, WriteLinksOrCopiesBesideTheSavedFile) {
  std::string scenes = manager->getProject()->sceneDir;
  ASSERT_EQ(system(("cp " + sgi + " " + scenes + "/wood.rgb").c_str()), 0);
  struct Row {
    int type;
    bool copied, linked;
  };
  // Type 0 links the image beside the saved file, type 1 copies it, and type 2 leaves the folder
  // without it.
  for (const Row& row : {Row{0, false, true}, Row{1, true, false}, Row{2, false, false}}) {
    SCOPED_TRACE("type " + std::to_string(row.type));
    // A new folder for each type, so that no link or copy is carried into the next round.
    tvtest::ScratchDir elsewhere;
    tool->setStorageType(row.type);
    YqnTarvoKit* kit = objectNaming({"wood.rgb", "../outside.rgb"});
    YqlTextureEditor::write(kit, scenes.c_str(), elsewhere.path().c_str());
    EXPECT_EQ(isPlainFile(elsewhere.file("wood.rgb")), row.copied);
    EXPECT_EQ(isLink(elsewhere.file("wood.rgb")), row.linked);
    EXPECT_FALSE(exists(elsewhere.file("../outside.rgb")));
  }
  // Into the scene folder itself nothing happens.
  tool->setStorageType(1);
  // Removed so that an empty log afterwards means this write opened no box.
  unlink(dir.file("confirm.log").c_str());
  YqnTarvoKit* kit = objectNaming({"wood.rgb"});
  YqlTextureEditor::write(kit, scenes.c_str(), scenes.c_str());
  EXPECT_EQ(nameOf(((YqnRenderKit*)kit->getPart("render", TRUE))->getTexture(0)), "wood.rgb");
  EXPECT_EQ(asked(), "");
  // Type 3 puts the pixels into the nodes.
  tool->setStorageType(3);
  tvtest::ScratchDir elsewhere;
  YqnTarvoKit* encoded = objectNaming({"wood.rgb"});
  YqlTextureEditor::write(encoded, scenes.c_str(), elsewhere.path().c_str());
  SoTexture2* t = ((YqnRenderKit*)encoded->getPart("render", TRUE))->getTexture(0);
  // With the name gone and the pixels in the node, the saved object needs no image file beside it.
  EXPECT_EQ(nameOf(t), "");
  EXPECT_TRUE(holdsImage(t));
  tool->setStorageType(0);
}

TEST_F(TextureStorage, RemoveAllKeepsOrClearsNamesAndAlwaysDropsPixels) {
  // The flag concerns names: with 1 the linked name stays, with 0 it is emptied. Pixels held in a
  // node go in both rounds.
  for (int keep : {1, 0}) {
    SoSeparator* root = new SoSeparator;
    root->ref();
    SoTexture2* linked = newTexture();
    linked->filename = sgi.c_str();
    SoTexture2* encoded = newTexture();
    unsigned char pixel[3] = {1, 2, 3};
    // One pixel of three components is the smallest colour image a node can hold; the field copies
    // it from the local array.
    encoded->image.setValue(SbVec2s(1, 1), 3, pixel);
    root->addChild(linked);
    root->addChild(encoded);
    YqlTextureEditor::removeAll(root, keep);
    EXPECT_EQ(nameOf(linked), keep ? sgi : "");
    EXPECT_FALSE(holdsImage(encoded));
    // Frees the separator, while the textures live on through the fixture's references.
    root->unref();
  }
}

// Counting textured objects makes no part and no layer.
TEST_F(TextureStorage, TheSceneInformationCountsTexturesWithoutChangingTheScene) {
  YqnTarvoKit* plain = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
  YqnTarvoKit* textured = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
  ((YqnRenderKit*)textured->getPart("render", TRUE))->getTexture(0)->filename = "wood.rgb";
  YqnTarvoKit* group = YqnTarvoKit::newTarvoKit(YqnTarvoKit::GROUP);
  // One reference on the group is enough, since it holds both children and releases them with
  // itself.
  group->ref();
  group->addChildObj(plain);
  group->addChildObj(textured);
  // FALSE looks a part up without making it. Checked before the count, so that the same result
  // afterwards proves that counting added nothing.
  ASSERT_EQ(plain->getPart("render", FALSE), nullptr);
  SoNodeList nodes;
  nodes.append(group);
  int triangles = 0;
  std::string info = YqnUtil::getSceneInfo(nodes, triangles);
  // Two objects but one with a texture name, so the count is 1.
  EXPECT_NE(info.find("# of Textures:           1"), std::string::npos) << info;
  EXPECT_EQ(plain->getPart("render", FALSE), nullptr);
  EXPECT_EQ(plain->getPart("texture2", FALSE), nullptr);
  group->unref();
}

}  // namespace
