// Information, error and question boxes of the modeller, with the
// "Don't repeat!" memory of answers.
#pragma once

class YqmError {
 public:
  enum DialogKind { INFO_MODAL = 0, ERROR_MODAL = 1, INFO_NONMODAL = 2 };

  static void initClass();
  static void newHandler();

  static int userInfo(const char* t1, const char* t2 = nullptr, const char* t3 = nullptr,
                      const char* t4 = nullptr, int ownBox = 1);
  static int userError(const char* t1, const char* t2 = nullptr, const char* t3 = nullptr,
                       const char* t4 = nullptr, int ownBox = 1);
  static int userInfoText(const char* fileName, const char* text);
  static int userConfirm(int count, const char** labels, const char* t1, const char* t2 = nullptr,
                         const char* t3 = nullptr, const char* t4 = nullptr,
                         const char* title = nullptr);
  // A question always put to the user: no remembered "Don't repeat!" answer
  // is given or kept, and closing the box answers -1.
  static int userAsk(int count, const char** labels, const char* t1, const char* t2 = nullptr,
                     const char* t3 = nullptr, const char* t4 = nullptr);
  // What a question closed through its window's frame answers: the button
  // "Cancel", else "No", else the first.
  static int closedAnswer(int count, const char** labels);
  static int userYesNo(const char* t1, const char* t2 = nullptr, const char* t3 = nullptr,
                       const char* t4 = nullptr);
  static void saveInfo(const char* fileName);
  static void userDialog(const char* t1, const char* t2, const char* t3, const char* t4,
                         const char* title, int withSave, int ownBox, int kind);

  static void addToDontRepeatList(const char* text, int answer);
  static int isInDontRepeatList(const char* text, int* answer);

  // The message of the last box: one blank, then the texts joined.
  static const char* lastMessage();
  // Composes a message the way every box and info line does.
  static void compose(char* buffer, int size, const char* t1, const char* t2, const char* t3,
                      const char* t4);
};
