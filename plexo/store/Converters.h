// Converter plug-ins: the programs under <home>/converters/to_Plexo and
// from_Plexo register a menu label and extension at start-up and convert
// foreign files into model files and back.
#pragma once

struct MenuEntry;

struct Converter {
  Converter *Next;
  char *Path;
  char *Label;
  char *Extension;  // with its leading ".", or null for any file
};

extern Converter *ImportList, *ExportList;
extern Converter *Importer, *Exporter;
// Seconds a converter may take to register, and to convert.
extern int RegistrationTimeOut, ConversionTimeOut;

void FindConverters();
MenuEntry *MakeImportMenu();
MenuEntry *MakeExportMenu();
MenuEntry *GenerateConverterMenu(Converter *list, int firstId);
void FreeCMenu(MenuEntry *menu);
void FreeConverters();
void DoFileConversion(int id);
void DoImport(const char *folder, const char *name);
void DoExport(const char *folder, const char *name);
// Shows and deletes the error file a converter left: 1 when there was one.
int ConversionError(const char *errorFile);
// The scratch folder the converters share with the modeller.
const char *ScratchFolder();
