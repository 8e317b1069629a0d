/*
 * Holds the open model file's information in fixed buffers shared program-wide, and lets callers
 * loop over the texts by an index that must be 0 to 7.
 */
#include "store/FileInformation.h"

char FileTitle[FileInfoSize];
char FileAuthor[FileInfoSize];
char FileCompany[FileInfoSize];
char FileContact[FileInfoSize];
char FileComment1[FileInfoSize];
char FileComment2[FileInfoSize];
char FileComment3[FileInfoSize];
char FileComment4[FileInfoSize];
int FilePublicDomain = 0;
int FileCreateId = 0;

char *FileInfoText(int index) {
  static char *const texts[] = {FileTitle,    FileAuthor,   FileCompany,  FileContact,
                                FileComment1, FileComment2, FileComment3, FileComment4};
  return texts[index];
}
