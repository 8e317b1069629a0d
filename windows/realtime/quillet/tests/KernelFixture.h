// A kernel with one current universe, recording every 3D call and keeping
// every message box, for tests without a display.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quillet/quillet.h"
#include "r3d/Recorder.h"
#include "win32/tvwin.h"

struct Box {
  std::string text;
  UINT type;
};

class QuilletKernel : public testing::Test {
 protected:
  void SetUp() override {
    r3d::startRecording();
    tvwin::setMessageSink([this](const std::string& text, const std::string& caption, UINT type) {
      EXPECT_EQ(caption, "Quillet");
      boxes.push_back({text, type});
      return answer;
    });
    quilletInstance = new quilletClass;
    universe = new universeClass(1);
  }
  void TearDown() override {
    delete quilletInstance;
    quilletInstance = nullptr;
    tvwin::setMessageSink(nullptr);
    r3d::stopRecording();
  }
  // A channel on a window without display, current after one frame step.
  channelClass* makeChannel(int width = 400, int height = 200) {
    window = tvwin::headlessWindow(width, height);
    auto* channel = new channelClass(window, 1);
    quilletInstance->frameStep();
    return channel;
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> all;
    for (const Box& box : boxes) all.push_back(box.text);
    return all;
  }

  universeClass* universe = nullptr;
  HWND window = nullptr;
  std::vector<Box> boxes;
  int answer = IDIGNORE;
};

inline std::vector<float> floats3(const float* v) { return {v[0], v[1], v[2]}; }
