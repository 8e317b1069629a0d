// What a model converter provides to the converter shell, and the shell's
// helpers. A converter program is a main that runs ConverterMain, one
// DoConversion and the model-file library.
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
// The program's whole run; it ends the program with its status.
[[noreturn]] void ConverterMain(int argc, char** argv);
extern const char* const PlexoExtension;  // "plexo"
extern const char* ErrorFile;              // set only when the modeller runs us
// Reports a failed conversion (to the terminal or the error file) and marks
// the run as failed, so the program ends with status 1.
int PrintError(const char* text);
extern bool ConversionFailed;
// The files of the conversion run by hand, which PrintError names.
extern std::string ConvertingSource, ConvertingTarget;
// The opening of an import: a new model of one object named `objectName`
// with one level of detail named `lodName`; with `oneSubObject`, the level
// holds one sub object of the object's name.
void StartImportModel(const char* objectName, const char* lodName = "Lod", bool oneSubObject = false);
// Opens a converter's foreign file (its source or target); when that fails,
// reports `failure` with the reason ("...\nreason:...\n") and returns null.
FILE* OpenForeignFile(const char* path, const char* mode, const char* failure,
                      ConversionErrorCallback errorCallback);
// Reports `failure` with the reason in errno, as OpenForeignFile does.
void ReportOpenFailure(const char* failure, ConversionErrorCallback errorCallback);
// Writes the current model into `target`. On failure a regular file is
// removed (never left truncated) and the reason reported; false then.
bool WriteModel(const char* target, ConversionErrorCallback errorCallback);
// Closes the foreign file an export wrote into `target`, the same way.
bool FinishTarget(FILE* out, const char* target, ConversionErrorCallback errorCallback);
// Before a conversion by hand: a regular file at the target becomes its next
// backup, "TARGET.bak" or numbered (`backup` names it, "" when there was
// none); false, reported, when that fails.
bool KeepOldTarget(const std::string& target, std::string& backup);
// After it: the kept file goes back when no target was written, else the
// standard output says where it is.
void SettleOldTarget(const std::string& target, const std::string& backup);
// Target path and object name derived from a source path.
void ChopFileName(const char* source, std::string& target, std::string* name);
