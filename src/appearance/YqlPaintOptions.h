// The paint options tool: the outside paint programs the installation
// describes (one folder each under "subsystems/paint") and those the user
// adds, the current one, and starting it on an image.
#pragma once

#include <string>
#include <vector>

#include "YqmTool.h"

class YqlPaintOptions : public YqmTool {
 public:
  struct Program {
    std::string name, title, path;
  };

  explicit YqlPaintOptions(SoSelection* selection);
  int activate() override;
  int deactivate(int keepSelection) override;

  static std::string paintFolder();
  void readPrograms();
  // From the folder's ".pnt" file; 1 when a record was made.
  int createProgram(const char* folderName);
  // A program the user names: its folder name (title with blanks and
  // brackets made "_") goes into name; 1.
  int createProgram(const char* title, const char* path, char* name);
  // 0 when a known program became current, 1 when a new one was made.
  int setProgram(const char* title, const char* path, char* name);
  const char* getProgramTitle(const char* name = nullptr) const;
  const char* getProgramPath(const char* name = nullptr) const;
  const Program* getCurrentProgram() const;
  int isAProgramTitle(const char* title) const;
  int isAProgramPath(const char* path) const;
  void programInfo(const char* title);
  // Starts the current program on the image (none: the installation's own
  // picture) and waits for it. 1 when it ran.
  int paint(const char* image);
  const std::vector<Program>& programs() const { return records; }

  static void resourceCB(const char* key, void* data, void* value);

 private:
  std::vector<Program> records;
  int current = -1;
  const Program* find(const char* name) const;
};
