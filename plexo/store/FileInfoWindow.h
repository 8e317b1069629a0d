// The "File information" window: a model file's title, author, company,
// contact and comment lines, editable on the machine that first filled them
// in. The lock is advisory only: the machine identifier is stored in the file
// and anyone can change it with another program.
#pragma once

struct Window;
extern Window *FileComment;

int FileIsLocked();
void ShowFileComment();
