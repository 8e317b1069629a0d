// The modeller's version: its title and About box show it, and the files
// exported from its models name it.
#pragma once

#define PLEXO_VERSION "1.5b"
