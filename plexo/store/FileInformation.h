// The file information texts of the open model file and who may edit them.
#pragma once

const int FileInfoSize = 80;
extern char FileTitle[FileInfoSize];
extern char FileAuthor[FileInfoSize];
extern char FileCompany[FileInfoSize];
extern char FileContact[FileInfoSize];
extern char FileComment1[FileInfoSize];
extern char FileComment2[FileInfoSize];
extern char FileComment3[FileInfoSize];
extern char FileComment4[FileInfoSize];
extern int FilePublicDomain;
// The machine identifier of the machine that created the information.
extern int FileCreateId;

// The eight texts in file order (title to comment 4).
char *FileInfoText(int index);
