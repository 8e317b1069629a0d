/*
 * Keeps each setting as text beside its type, its default and the callbacks of the component that
 * owns it. Components register with create() first; reading a file then fills only entries already
 * registered and hands each new text to its component. Typed setters and getters convert to and
 * from that text and check the type. Writing goes the other way: a component with an update
 * callback refreshes its text just before the line is printed.
 */
#include "YqmResourceMgr.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "YqmError.h"
#include "YqmInfo.h"
#include "YqmMain.h"
#include "YquString.h"
#include "YquUtil.h"

namespace {

// Indexed by resourceType, so the order must follow that enum.
const char* const kTypeWords[] = {"integer", "float", "boolean", "string", "vector"};

// Cuts the text to 1023 characters plus the end mark. The target must hold VALUE_SIZE bytes; names
// fit as well because NAME_SIZE is the same.
void copyText(char* target, const char* source) {
  snprintf(target, YqmResourceMgr::VALUE_SIZE, "%s", source ? source : "");
}

}  // namespace

YqmResourceMgr::YqmResourceMgr() : fallbackFlag(1) {}

YqmResourceMgr::~YqmResourceMgr() {
  for (Resource* r : list) delete r;
}

const char* YqmResourceMgr::factoryFile() {
  // The result lives in this one static buffer, so callers must not free it, and the next call
  // writes it anew.
  static char path[VALUE_SIZE];
  const char* root = getenv("VADADEVIZ");
  if (!root) return "";
  snprintf(path, sizeof path, "%s/resources/%s", root, "Tarvo2rc");
  return path;
}

// The caller vouches for what the pointer refers to: an int for INT and BOOLEAN, a float for
// FLOAT, three floats in a row for VECTOR. Floats keep six decimals, so 0.0000001 is stored as
// 0.000000.
void YqmResourceMgr::setValue(char* buffer, resourceType type, const void* value) {
  switch (type) {
    case INT:
    case BOOLEAN:
      snprintf(buffer, VALUE_SIZE, "%d", *(const int*)value);
      break;
    case FLOAT:
      snprintf(buffer, VALUE_SIZE, "%f", *(const float*)value);
      break;
    case STRING:
      copyText(buffer, (const char*)value);
      break;
    case VECTOR: {
      const float* v = (const float*)value;
      snprintf(buffer, VALUE_SIZE, "%f %f %f", v[0], v[1], v[2]);
      break;
    }
  }
}

SbVec3f YqmResourceMgr::getVectorFromString(const char* text) {
  if (!text) return SbVec3f(0, 0, 0);
  char copy[VALUE_SIZE];
  // strtok() writes into the text it splits, so it works on a copy.
  copyText(copy, text);
  char* words[4];
  int n = 0;
  for (char* w = strtok(copy, " \t\n"); w; w = strtok(nullptr, " \t\n")) {
    // A fourth word rejects the whole text: "1 2 3 4" gives (0, 0, 0), as do fewer than three
    // words.
    if (n == 3) return SbVec3f(0, 0, 0);
    words[n++] = w;
  }
  if (n != 3) return SbVec3f(0, 0, 0);
  return SbVec3f((float)atof(words[0]), (float)atof(words[1]), (float)atof(words[2]));
}

// Returns the entry's index, which holds only until an earlier entry is removed. The callback is
// not run for the default. Names are not checked for duplicates; lookups by name find the entry
// created first.
int YqmResourceMgr::create(const char* name, ResourceCB cb, resourceType type,
                           const void* defaultValue, void* userData, UpdateCB updateCB,
                           int interface) {
  Resource* r = new Resource();
  copyText(r->name, name);
  r->resourceCB = cb;
  r->updateCB = updateCB;
  r->type = type;
  setValue(r->defaultValue, type, defaultValue);
  strcpy(r->value, r->defaultValue);
  r->interface = interface;
  r->userData = userData;
  list.push_back(r);
  return (int)list.size() - 1;
}

void YqmResourceMgr::remove(const char* name) {
  int i = getIndex(name);
  if (i < 0) return;
  delete list[i];
  list.erase(list.begin() + i);
}

void YqmResourceMgr::removeUserData(const void* userData) {
  // Runs from the back, so an erase shifts only entries already looked at.
  for (size_t i = list.size(); i-- > 0;)
    if (list[i]->userData == userData) {
      delete list[i];
      list.erase(list.begin() + i);
    }
}

int YqmResourceMgr::getIndex(const char* name) {
  if (!name) return -1;
  for (size_t i = 0; i < list.size(); i++)
    if (strcmp(list[i]->name, name) == 0) return (int)i;
  return -1;
}

// The pointer stays good until the entry is removed; the list keeps ownership.
YqmResourceMgr::Resource* YqmResourceMgr::getData(const char* name) {
  int i = getIndex(name);
  return i < 0 ? nullptr : list[i];
}

int YqmResourceMgr::setUserData(const char* name, void* data) {
  Resource* r = getData(name);
  if (!r) return 0;
  r->userData = data;
  return 1;
}

int YqmResourceMgr::setResourceCB(const char* name, ResourceCB cb) {
  Resource* r = getData(name);
  if (!r) return 0;
  r->resourceCB = cb;
  return 1;
}

int YqmResourceMgr::setUpdateCB(const char* name, UpdateCB cb) {
  Resource* r = getData(name);
  if (!r) return 0;
  r->updateCB = cb;
  return 1;
}

int YqmResourceMgr::set(const char* name, resourceType type, const void* value, int callCB) {
  Resource* r = getData(name);
  if (!r) return 0;
  // INT and BOOLEAN count as different types although both are passed as an int, so setInt() on a
  // boolean setting is refused and changes nothing.
  if (r->type != type) {
    fprintf(stderr,
            "Internal Error: Resource [%s]: Trying to set %s value for a resource that is of a "
            "different type.\n",
            name, kTypeWords[type]);
    return 0;
  }
  setValue(r->value, type, value);
  // The component gets the stored text here, not the caller's raw value.
  if (callCB && r->resourceCB) r->resourceCB(name, r->userData, r->value);
  return 1;
}

int YqmResourceMgr::setInt(const char* name, int value, int callCB) {
  return set(name, INT, &value, callCB);
}

int YqmResourceMgr::setBoolean(const char* name, int value, int callCB) {
  return set(name, BOOLEAN, &value, callCB);
}

int YqmResourceMgr::setFloat(const char* name, float value, int callCB) {
  return set(name, FLOAT, &value, callCB);
}

int YqmResourceMgr::setString(const char* name, const char* value, int callCB) {
  // A null string is stored as an empty one, which copyText() would also make of it.
  return set(name, STRING, value ? value : "", callCB);
}

int YqmResourceMgr::setVector(const char* name, const SbVec3f& value, int callCB) {
  return set(name, VECTOR, value.getValue(), callCB);
}

int YqmResourceMgr::setValue(const char* name, const void* value, int callCB) {
  Resource* r = getData(name);
  if (!r || !value) return 0;
  // There is no type to compare with, so the caller's pointer must suit the type the entry was
  // registered with.
  setValue(r->value, r->type, value);
  if (callCB && r->resourceCB) r->resourceCB(name, r->userData, (void*)value);
  return 1;
}

const char* YqmResourceMgr::resetValue(const char* name) {
  Resource* r = getData(name);
  if (!r) return nullptr;
  // No callback runs, so the component keeps its live value until someone applies the returned
  // text.
  strcpy(r->value, r->defaultValue);
  return r->value;
}

void YqmResourceMgr::reset() {
  for (Resource* r : list) strcpy(r->value, r->defaultValue);
}

const char* YqmResourceMgr::getValue(const char* name) {
  Resource* r = getData(name);
  if (!r) {
    fprintf(stderr, "Could not find resource [%s].\n", name);
    return nullptr;
  }
  // Works for any type, as values are kept as text. The pointer leads into the entry, so a later
  // set or reset changes what it shows.
  return r->value;
}

// The record of a getter, or null when unknown; a wrong type is a programming
// error and ends the process.
YqmResourceMgr::Resource* YqmResourceMgr::getTyped(const char* name, resourceType type) {
  Resource* r = getData(name);
  if (!r) {
    fprintf(stderr, "Could not find resource [%s].\n", name);
    return nullptr;
  }
  if (r->type != type) {
    fprintf(stderr,
            "Internal Error: Resource [%s]: Trying to get %s value for a resource that is of a "
            "different type. Fatal error.\n",
            name, kTypeWords[type]);
    ::exit(-1);
  }
  return r;
}

int YqmResourceMgr::getInt(const char* name) {
  Resource* r = getTyped(name, INT);
  return r ? atoi(r->value) : 0;
}

int YqmResourceMgr::getBoolean(const char* name) {
  Resource* r = getTyped(name, BOOLEAN);
  return r ? atoi(r->value) : 0;
}

float YqmResourceMgr::getFloat(const char* name) {
  Resource* r = getTyped(name, FLOAT);
  return r ? (float)atof(r->value) : 0.0f;
}

const char* YqmResourceMgr::getString(const char* name) {
  Resource* r = getTyped(name, STRING);
  return r ? r->value : nullptr;
}

SbVec3f YqmResourceMgr::getVector(const char* name) {
  Resource* r = getTyped(name, VECTOR);
  // An unknown name gives (1, 1, 1), while a stored text that is not three words gives (0, 0, 0).
  return r ? getVectorFromString(r->value) : SbVec3f(1, 1, 1);
}

int YqmResourceMgr::readUI(const char* fileName) {
  int n = readFile(fileName, 1);
  // From now on a file that cannot be opened is reported to the user; until then readFile()
  // quietly turns to the factory file.
  fallbackFlag = 0;
  return n;
}

int YqmResourceMgr::readFile(const char* fileName, int interface) {
  FILE* file = fileName ? fopen(fileName, "r") : nullptr;
  if (!file) {
    if (fallbackFlag) {
      // The messages below name the file really read.
      fileName = nullptr;
      file = fopen(factoryFile(), "r");
      if (!file) return 0;
    } else {
      YqmError::userError("Could not read in resource file: ", fileName,
                          ".\nPlease check for read permissions in that directory.\n", nullptr, 1);
      return 0;
    }
  }
  int taken = 0;
  char line[VALUE_SIZE];
  // A line of 1023 characters holds at most 512 words; one more for the end.
  char* words[VALUE_SIZE / 2 + 2];
  // A line longer than the buffer arrives in pieces, and each further piece is judged as a line of
  // its own.
  while (fgets(line, sizeof line, file)) {
    if (line[0] != '*') continue;
    // Exactly a name and a value are wanted, so a value with blanks has to arrive as one word.
    if (YquString::parseLine(line + 1, words, '#') != 2) continue;
    size_t length = strlen(words[0]);
    if (length == 0) continue;
    // The last character is dropped unseen, so the colon must touch the name: "Info.type:" has
    // length 10 and leaves "Info.type" with 9.
    words[0][length - 1] = '\0';  // the colon
    length--;
    for (Resource* r : list) {
      // User and interface settings share the list but are read in separate passes; a line for the
      // other kind is passed over.
      if (r->interface != interface || strncmp(r->name, words[0], length) != 0) continue;
      copyText(r->value, words[1]);
      if (r->resourceCB) r->resourceCB(r->name, r->userData, r->value);
      // Counts lines, not settings: a setting given twice counts twice, and the later value stays.
      taken++;
      break;
    }
  }
  fclose(file);
  // Settings can be read before the information line's object exists.
  if (YQM_MAIN.info) {
    if (taken) {
      char text[3 * VALUE_SIZE];
      snprintf(text, sizeof text, "Read in %s settings from file: %s\n",
               interface ? "interface" : "user", fileName ? fileName : factoryFile());
      YQM_MAIN.info->info(text);
    } else {
      YQM_MAIN.info->info("No user defaults found in resource file: ",
                          fileName ? fileName : factoryFile(), ".\n");
    }
  }
  return taken;
}

void YqmResourceMgr::write(FILE* stream) {
  const char* user = getenv("LOGNAME");
  time_t now = time(nullptr);
  fprintf(stream, "!!\n!! %s Version %s application resources\n", YquUtil::_productName,
          YquUtil::_productVersion);
  fprintf(stream, "!!      User:\t%s\n", user ? user : "unknown");
  // ctime() ends its text with a newline, so the format has none.
  fprintf(stream, "!!    Created:\t%s", ctime(&now));
  fprintf(stream, "!!\n\n");
  for (Resource* r : list) {
    // The callback must not create or remove entries, since this loop is still walking the list.
    if (r->updateCB) {
      // The callback has to write into the buffer it is given. Pointing `value` elsewhere changes
      // only this local, and r->value is what gets printed.
      char* value = r->value;
      r->updateCB(r->name, r->userData, &value);
    }
    int length = (int)strlen(r->name);
    fprintf(stream, "*%s:", r->name);
    // Lines up the values: a name of 9 characters gets 23 spaces, one of 32 or more gets none.
    for (int i = length; i < 32; i++) fputc(' ', stream);
    // These texts can hold blanks, and a vector's does; the quotes mark them as one value, since
    // readFile() takes only lines of two words.
    if (r->type == STRING || r->type == VECTOR)
      fprintf(stream, "\"%s\"\n", r->value);
    else
      fprintf(stream, "%s\n", r->value);
  }
}
