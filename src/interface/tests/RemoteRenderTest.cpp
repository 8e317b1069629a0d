// Scene > Render with remote rendering on, through the render front end of
// the running modeller, to another host over OpenSSH (a private sshd on
// 127.0.0.1 named "tvremote"): the render process status file names the
// render while it runs, the image arrives, and once the render has ended
// the status file and both work folders are gone.
#include "SceneDialogsRun.h"  // gtest before the X headers

#include <Inventor/nodes/SoCube.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "YqcCommands.h"
#include "YqlRenderOptions.h"
#include "YqlRenderProcess.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqmXt.h"
#include "YqnTarvoKit.h"
#include "tvtest/PrivateSshd.h"
#include "tvtest/ProgramRun.h"

using namespace scenedialogs;

namespace {

YqlRenderOptions* renderOptions() {
  return YqmToolMgr::toolOf<YqlRenderOptions>(YqmToolMgr::RENDER_OPTIONS);
}

std::vector<std::string> entries(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir))
      if (entry->d_name[0] != '.' || (entry->d_name[1] && entry->d_name[1] != '.')) names.push_back(entry->d_name);
    closedir(dir);
  }
  return names;
}

class RemoteRender : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    start();
    YqmXt::closeWindows({});
    // The installation's render programs and remote shell stand-ins.
    symlink(tvtest::stagePath("subsystems").c_str(), (root + "/subsystems").c_str());
    for (const char* name : {"rsh", "rcp"})
      symlink(tvtest::stagePath(std::string("bin/") + name).c_str(), (root + "/bin/" + name).c_str());
    setenv("LOGNAME", "tv-remote-render-test", 1);
  }
};

TEST_F(RemoteRender, TheStatusFileFollowsARenderOnAnotherHost) {
  tvtest::PrivateSshd sshd;
  ASSERT_EQ(sshd.failure(), "");
  setenv("TV_SSH_CONFIG", sshd.clientConfig().c_str(), 1);
  YqnTarvoKit* box = YqmProjectMgr::newTarvoKit(YqnTarvoKit::PRIMITIVE);
  box->setPart("shape", new SoCube);
  YQM_MAIN.projectMgr->addObj(box, "box", nullptr);
  YQM_MAIN.projectMgr->deselectAll();

  std::string images = scratch->file("images"), remote = scratch->file("remote");
  for (const std::string& folder : {images, remote}) mkdir(folder.c_str(), 0755);
  YqlRenderOptions* options = renderOptions();
  options->setImageDir(images.c_str());
  options->setImageFile("remote.rgb");
  options->setImageFormat("rgb");
  options->setRenderToFile(1);
  std::string command = "rsh tvremote " + tvtest::stagePath("subsystems/render/rayshade/rayshade");
  ASSERT_EQ(options->setRemoteRendering(0, "tvremote", tvtest::stageDir().c_str(), command.c_str(),
                                        remote.c_str()),
            1);
  options->processList.marker = scratch->path();  // this test's renders only
  messages.clear();
  push(YqcRender);
  ASSERT_TRUE(messages.empty()) << messages.front();
  std::string work = options->lastWorkFolder;
  ASSERT_FALSE(work.empty());

  // The status file names the render: its host and the work folder there.
  std::string status = tvtest::readFile(YqlRenderStatus::path());
  EXPECT_NE(status.find(" tvremote"), std::string::npos) << status;
  EXPECT_NE(status.find("tvremote:" + remote + "/"), std::string::npos) << status;
  EXPECT_NE(status.find(images + "/remote.rgb"), std::string::npos) << status;

  // The image arrives and the render program ends (a bound for a loaded
  // machine; the render itself takes a few seconds).
  std::string image = images + "/remote.rgb";
  EXPECT_TRUE(tvtest::processEventsUntil(
      app,
      [&] {
        options->processList.update();
        return options->processList.processes.empty();
      },
      240000));
  struct stat info;
  ASSERT_EQ(stat(image.c_str(), &info), 0) << "no image arrived";
  EXPECT_GT(info.st_size, 512);
  EXPECT_FALSE(tvtest::fileExists(YqlRenderStatus::path())) << "the status file still names the render";
  EXPECT_FALSE(tvtest::fileExists(work)) << "the work folder stayed";
  EXPECT_TRUE(entries(remote).empty()) << "the remote work folder stayed";
  unsetenv("TV_SSH_CONFIG");
}

}  // namespace
