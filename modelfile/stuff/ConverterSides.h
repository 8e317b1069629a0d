// Which side of a conversion is the model file: the import form of the shell
// reads a foreign file and writes a model file, the export form the reverse.
#pragma once

#include "ConverterShell.h"

#ifdef PLEXO_EXPORT_FORM
inline const char* SourceExtension() { return PlexoExtension; }
inline const char* TargetExtension() { return FileExtension; }
#else
inline const char* SourceExtension() { return FileExtension; }
inline const char* TargetExtension() { return PlexoExtension; }
#endif
