// What a model converter provides to the converter shell, and the shell's
// helpers. A converter program is the shell (its `main`), one DoConversion
// and the model-file library.
#pragma once

#include <cstdio>
#include <string>

typedef int (*ConversionErrorCallback)(const char* text);

// Defined by each converter.
extern const char* const FileExtension;  // foreign extension, without the dot
extern const char* const Description;    // label of the modeller's menu
// Whether the shell converts every argument given by hand, or only the first.
extern const bool ConvertEveryArgument;
void DoConversion(const char* source, const char* target, const char* objectName,
                  ConversionErrorCallback errorCallback);

// Provided by the shell.
extern const char* const PlexoExtension;  // "plexo"
extern const char* ErrorFile;              // set only when the modeller runs us
// Reports a failed conversion (to the terminal or the error file) and marks
// the run as failed, so the program ends with status 1.
int PrintError(const char* text);
extern bool ConversionFailed;
// Writes the current model into `target`. On failure a regular file is
// removed (never left truncated) and the reason reported; false then.
bool WriteModel(const char* target, ConversionErrorCallback errorCallback);
// Closes the foreign file an export wrote into `target`, the same way.
bool FinishTarget(FILE* out, const char* target, ConversionErrorCallback errorCallback);
// The first steps of an import: a new model with one object of that name
// and one level of detail named `lodName`; with a sub object of the same
// name in that level when `withSubObject` is set.
void StartImport(const char* objectName, const char* lodName, bool withSubObject);
// Reports, with the reason in errno, that the input could not be opened.
void ReportUnopenedInput(ConversionErrorCallback errorCallback);
// An export's target opened with `mode`; null after reporting why not.
FILE* OpenTarget(const char* target, const char* mode, ConversionErrorCallback errorCallback);
// Target path and object name derived from a source path.
void ChopFileName(const char* source, std::string& target, std::string* name);
